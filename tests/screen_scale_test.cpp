// The whole-number scale of the screens, and fullscreen on F11.
#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/ui/widgets.h"
#include "rules/core/extra_settings.h"
#include "rules/core/picture_library.h"
#include "rules/core/screen_scale.h"
#include "screens/core/frm_title.h"
#include "screens/kit/fullscreen.h"
#include "support/child_job.h"
#include "support/test_game.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

// Each case feeds ScreenScale one desktop and expects the factor that results. Automatic picks the
// largest whole factor at which 800 x 600 still fits the free area. For example, at 2560 x 1440
// with 1400 free, factor 2 gives 1600 x 1200, which fits, and factor 3 needs 1800 rows, which it
// does not, so the result is 2. The factor never drops below 1, even on a 640 x 480 desktop.
TEST(ScreenScale, TheLargestWholeFactorThatFitsUnlessTheDisplayIsSwitched) {
    // The free area starts at the origin and spans the full width, so only the height shrinks.
    // This stands for panels that take rows and no columns.
    const auto desktop = [](int w, int h, int freeH, bool offers800x600) {
        return DesktopProbe{QSize(w, h), QRect(0, 0, w, freeH), offers800x600};
    };
    ExtraSettings automatic;
    ExtraSettings forced;
    // A default ExtraSettings leaves the choice to the desktop. A set scale of 3 is used as is,
    // even on 1280 x 1024, where 2400 x 1800 would not fit.
    forced.scale = 3;
    ExtraSettings fullscreen;
    fullscreen.fullscreen = true;
    struct Case {
        const char* what;
        // When this is false and the probe offers 800 x 600, the display is switched and the
        // factor is 1 under any settings. When the mode is not offered, the automatic choice
        // applies as usual.
        bool nores;
        ExtraSettings settings;
        // An empty probe stands for a desktop that cannot be read, and it gives factor 1.
        std::optional<DesktopProbe> desktop;
        int scale;
    };
    const Case cases[] = {
        {"2560 x 1440, nores", true, automatic, desktop(2560, 1440, 1400, true), 2},
        {"2560 x 1440 without 800 x 600 to switch to", false, automatic, desktop(2560, 1440, 1400, false), 2},
        {"2560 x 1440, switched to 800 x 600", false, automatic, desktop(2560, 1440, 1400, true), 1},
        {"1280 x 1024", true, automatic, desktop(1280, 1024, 1000, false), 1},
        {"3840 x 2160", true, automatic, desktop(3840, 2160, 2100, false), 3},
        {"panels leave too little for 2", true, automatic, desktop(1600, 1200, 1170, false), 1},
        {"fullscreen takes the whole screen", true, fullscreen, desktop(1600, 1200, 1170, false), 2},
        {"a forced factor", true, forced, desktop(1280, 1024, 1000, false), 3},
        {"a forced factor does not stop the switch", false, forced, desktop(2560, 1440, 1400, true), 1},
        {"a desktop that cannot be read", true, automatic, std::nullopt, 1},
        {"a smaller desktop than the game", true, automatic, desktop(640, 480, 480, false), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenScale(c.nores, c.settings, c.desktop), c.scale) << c.what;
    }
}

// F11 is sent to a plain widget that the switch was never given, so the switch reacts to the key
// without being tied to that widget. Each press flips the state, shows or hides the full-screen
// backdrop, and writes the choice to the extra settings file at once.
TEST(FullscreenSwitch, F11ShowsTheBlackScreenAndTakesItAwayAndKeepsTheChoice) {
    TestGame game;
    const QString path = game.file(kExtraSettingsFile);
    FullscreenSwitch fullscreen(path, false);
    QWidget screen;
    screen.resize(100, 100);
    screen.show();
    EXPECT_FALSE(fullscreen.backdrop().isVisible());
    QTest::keyClick(&screen, Qt::Key_F11);
    EXPECT_TRUE(fullscreen.isOn());
    EXPECT_TRUE(fullscreen.backdrop().isVisible());
    EXPECT_TRUE(fullscreen.backdrop().isFullScreen());
    EXPECT_TRUE(ReadExtraSettings(path).fullscreen);
    QTest::keyClick(&screen, Qt::Key_F11);
    EXPECT_FALSE(fullscreen.isOn());
    EXPECT_FALSE(fullscreen.backdrop().isVisible());
    EXPECT_FALSE(ReadExtraSettings(path).fullscreen);

    // The constructor's second argument alone decides the starting state. This switch shows its
    // backdrop straight away, whatever the file now holds.
    FullscreenSwitch startsOn(path, true);
    EXPECT_TRUE(startsOn.backdrop().isVisible()) << "the setting starts the game fullscreen";
}

namespace {
// The child's half: the title screen with the game's pictures, grabbed at the run's scale, and the boxes
// of its texts with room for their drop shadows (text is drawn at the scaled size, so it is the one part
// that may differ).
const bool titleShotRegistered = [] {
    // The job runs in a fresh process, so QT_SCALE_FACTOR and the offscreen platform are already
    // in place when Qt starts. A nonzero return names the step that failed: 3 is pictures, 4 is
    // the image and 5 is the box file.
    ChildJobs()[QStringLiteral("title-shot")] = [] {
        TestGame game;
        PictureLibrary pictures;
        // A non-empty result from loadReplaceable counts as a failure to load the game's pictures.
        if (!pictures.loadReplaceable(QStringLiteral(VORLUND_OUT_DIR "/"), [] {}).isEmpty()) {
            return 3;
        }
        game.ctx.pictures = &pictures;
        frmTitle title(game.ctx);
        title.open();
        title.show();
        // The short wait lets pending events and painting run before the window is grabbed.
        QTest::qWait(50);
        const QString out = qEnvironmentVariable("VORLUND_SHOT");
        if (!title.grab().toImage().save(out + QStringLiteral(".png"))) {
            return 4;
        }
        QFile boxes(out + QStringLiteral(".txt"));
        if (!boxes.open(QIODevice::WriteOnly)) {
            return 5;
        }
        QTextStream text(&boxes);
        for (const QLabel* label : title.findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty()) {
                // Boxes are in the title's own coordinates, grown by 10 on each side. For example,
                // a label at (100, 50) sized 200 x 20 becomes (90, 40) sized 220 x 40.
                const QRect r =
                    QRect(label->mapTo(&title, QPoint(0, 0)), label->size()).adjusted(-10, -10, 10, 10);
                text << r.x() << ' ' << r.y() << ' ' << r.width() << ' ' << r.height() << '\n';
            }
        }
        return 0;
    };
    return true;
}();

// shotAt runs this test program again with the job name, the output base, the scale factor and a
// 2560 x 1440 offscreen screen in its environment. It then reads back the saved picture and, when
// asked, the text boxes.
QImage shotAt(int scale, const QString& base, QList<QRect>* textBoxes) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VORLUND_CHILD_JOB"), QStringLiteral("title-shot"));
    env.insert(QStringLiteral("VORLUND_SHOT"), base);
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    // The virtual screen must be at least 1600 x 1200 so that the scale-2 title fits it whole.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:size=2560x1440"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    // If the child times out after 120 seconds or exits with a nonzero code, the test records a
    // failure and returns a null image. The size assertions in the caller then stop the test.
    if (!child.waitForFinished(120000) || child.exitCode() != 0) {
        ADD_FAILURE() << "the child run failed: " << child.exitCode();
        return {};
    }
    if (textBoxes) {
        QFile boxes(base + QStringLiteral(".txt"));
        if (boxes.open(QIODevice::ReadOnly)) {
            // The file ends in a newline, so splitting yields a trailing empty line. That line has
            // one field and is skipped by the four-field check.
            for (const QByteArray& line : boxes.readAll().split('\n')) {
                const QList<QByteArray> n = line.split(' ');
                if (n.size() == 4) {
                    textBoxes->append(QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()));
                }
            }
        }
    }
    // Converting to RGB32 makes the two shots comparable pixel by pixel, whatever format the PNG
    // loads in.
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}
} // namespace

// At scale 2 the title is the same picture, each pixel a 2 x 2 block: nothing smoothed, nothing moved.
TEST(ScaledScreens, TheTitleAtTwiceTheScaleIsTheSamePictureOutsideItsTexts) {
    QTemporaryDir work;
    QList<QRect> texts;
    // Only the scale-1 run's boxes are read, because they share that shot's 800 x 600 coordinates.
    const QImage one = shotAt(1, work.filePath(QStringLiteral("one")), &texts);
    const QImage two = shotAt(2, work.filePath(QStringLiteral("two")), nullptr);
    ASSERT_EQ(one.size(), QSize(800, 600));
    ASSERT_EQ(two.size(), QSize(1600, 1200));
    ASSERT_FALSE(texts.isEmpty());
    long compared = 0;
    long differing = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QPoint at(x, y);
            if (std::any_of(texts.begin(), texts.end(), [&](const QRect& r) { return r.contains(at); })) {
                continue;
            }
            ++compared;
            // Each pixel is checked against the top-left and bottom-right pixels of its 2 x 2
            // block. The other two corners are not compared.
            const QRgb block = two.pixel(2 * x, 2 * y);
            if (one.pixel(x, y) != block || two.pixel(2 * x + 1, 2 * y + 1) != block) {
                ++differing;
            }
        }
    }
    // More than half of the 480000 pixels must lie outside the text boxes, so the comparison
    // covers most of the screen.
    EXPECT_GT(compared, 800 * 600 / 2);
    EXPECT_EQ(differing, 0) << "of " << compared << " pixels outside the texts";
}
