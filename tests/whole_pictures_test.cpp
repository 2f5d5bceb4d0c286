#include <gtest/gtest.h>

#include "platform/ui/widgets.h"
#include "rules/core/picture_library.h"
#include "rules/core/tables.h"
#include "rules/fight/fight_session.h"
#include "rules/world/map_area.h"
#include "rules/world/map_tables.h"
#include "screens/fight/frm_fight.h"
#include "screens/kit/navigator.h"
#include "screens/kit/pixel_picture.h"
#include "support/test_game.h"

#include <QApplication>
#include <QFile>
#include <QPointer>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>
#include <set>
#include <string>

// Every picture a screen shows in a box is drawn at a whole factor of its own size, with the game's own
// pictures: no pixel of it doubled where its neighbour is not, nothing smoothed.
namespace {

bool wholeFactor(QSize picture, QSize shown) {
    return !picture.isEmpty() && shown.width() % picture.width() == 0 &&
           shown.height() % picture.height() == 0 &&
           shown.width() / picture.width() == shown.height() / picture.height() && shown.width() > 0;
}

std::string describe(QSize s) {
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

// Checks every picture box of a screen that shows something, and returns how many it checked. With
// VORLUND_SHOTS set, also saves the screen, so the whole game can be looked over at once.
int expectWholePictures(QWidget& screen) {
    SaveShot(screen, QStringLiteral("pictures_") + screen.objectName());
    int checked = 0;
    for (const PictureLabel* label : screen.findChildren<PictureLabel*>()) {
        const QPixmap picture = label->pixmap();
        if (picture.isNull() || !label->isVisibleTo(&screen)) {
            continue;
        }
        ++checked;
        EXPECT_TRUE(wholeFactor(picture.size(), label->shownSize()))
            << screen.objectName().toStdString() << " shows a " << describe(picture.size()) << " picture as "
            << describe(label->shownSize()) << " at " << label->x() << "," << label->y();
    }
    for (const PixelPicture* box : screen.findChildren<PixelPicture*>()) {
        const QPixmap picture = box->pixmap();
        if (picture.isNull() || !box->isVisibleTo(&screen)) {
            continue;
        }
        ++checked;
        EXPECT_TRUE(wholeFactor(picture.size(), box->pictureRect().size()))
            << screen.objectName().toStdString() << " shows a " << describe(picture.size()) << " figure as "
            << describe(box->pictureRect().size());
    }
    return checked;
}

struct PictureGame : TestGame {
    PictureGame() {
        ctx.pictures = &GamePictures();
        random.fallbackToLow(true);
        for (const char* name : {"0.map", "7.map", "8.map"}) {
            EXPECT_TRUE(
                QFile::copy(QStringLiteral(VORLUND_OUT_DIR "/") + name, file(QString::fromLatin1(name))));
        }
        GameState& s = state();
        s.TrainerName = QStringLiteral("Nina");
        s.TrainerPic = Pic::Nina;
        s.ActiveChicken = 1;
        s.ChickenType[1] = ChickenTypeId::Sky;
        s.ChickenRank[1] = 6;
        s.ChickenHP[1] = s.ChickenMaxHP[1] = 24;
        s.ChickenPower[1] = s.ChickenDefense[1] = s.ChickenSpeed[1] = 20;
        s.OppTrainerName = QStringLiteral("Sonia");
        s.OppTrainerPic = 21;
        s.OppMaxHP = s.OppHP = 20;
        s.OppType = ChickenTypeId::Earth;
        s.GameType = 1;
        s.StoryStep = 50;
        s.AreaId = Area::Town;
        EXPECT_TRUE(LoadArea(s, AppDir(ctx), random).ok);
        s.HeroX = kTownStartX;
        s.HeroY = kTownStartY;
    }
};

// Opens every screen the navigator opens (the board, a web page, aside) and a story fight, with the state
// `prepare` leaves, and calls `check` on each window shown. Returns the names of the windows seen.
std::set<QString> VisitEveryScreen(const std::function<void(GameState&)>& prepare,
                                   const std::function<void(QWidget&)>& check) {
    std::set<QString> seen;
    for (int i = 0; i < static_cast<int>(ScreenId::Count); ++i) {
        const auto id = static_cast<ScreenId>(i);
        if (id == ScreenId::Magazine || id == ScreenId::Fight || id == ScreenId::Fight2) {
            continue; // the board is a web page; fights open below
        }
        SCOPED_TRACE(ScreenName(id).toStdString());
        PictureGame game;
        prepare(game.state());
        game.ctx.navigator = &game.navigator;
        RegisterScreens(game.navigator);
        if (!game.navigator.hasOpener(id)) {
            continue;
        }
        game.dialogs.onModal = [&](QWidget& screen) {
            seen.insert(screen.objectName());
            check(screen);
            screen.close();
        };
        game.navigator.open(id);
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && !seen.count(top->objectName())) {
                seen.insert(top->objectName());
                check(*top);
            }
        }
        for (QWidget* top : QApplication::topLevelWidgets()) {
            top->close();
            top->deleteLater();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A story fight, with its arena, figures, icons and portraits.
    PictureGame game;
    prepare(game.state());
    auto session = FightSession::AgainstComputer(game.ctx);
    auto screen = std::make_unique<frmFight>(game.ctx, *session);
    session->start();
    screen->show();
    seen.insert(screen->objectName());
    check(*screen);
    screen->stopAllTimers();
    return seen;
}

// Where a label's text puts ink, in the label's own coordinates: its lines laid out as the label lays
// them out, drawn, and the drawn pixels measured (so empty leading under a line is not counted).
QRect TextInk(const QLabel& label) {
    const int flags = int(label.alignment()) | (label.wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QRect layout = QFontMetrics(label.font()).boundingRect(label.contentsRect(), flags, label.text());
    const int margin = 8; // italic overhang and the like
    QImage canvas(layout.size() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setFont(label.font());
        painter.setPen(Qt::black);
        painter.drawText(QRect(QPoint(margin, margin), layout.size()), flags, label.text());
    }
    QRect ink;
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            if (qAlpha(row[x]) > 96) { // faint antialiasing fringes aside
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink.translated(layout.topLeft() - QPoint(margin, margin));
}

// Every text shown on `screen` is drawn whole: inside its label (nothing cut off), and inside the frame of
// the backdrop panel it stands on, or inside the window where it stands on none.
void ExpectTextInsideItsPanel(QWidget& screen) {
    SaveShot(screen, QStringLiteral("longest_") + screen.objectName());
    std::vector<QRect> panels;
    for (const QWidget* panel : screen.findChildren<QWidget*>(QLatin1String(kBackdropName))) {
        if (panel->isVisibleTo(&screen)) {
            const QRect at(panel->mapTo(&screen, QPoint(0, 0)), panel->size());
            panels.push_back(at.adjusted(kBackdropFrame, kBackdropFrame, -kBackdropFrame, -kBackdropFrame));
        }
    }
    for (const QLabel* label : screen.findChildren<QLabel*>()) {
        if (label->text().trimmed().isEmpty() || !label->isVisibleTo(&screen) || !label->pixmap().isNull()) {
            continue;
        }
        const QRect text = TextInk(*label);
        const QRect shown(label->mapTo(&screen, text.topLeft()), text.size());
        if (!screen.rect().intersects(shown)) {
            continue; // beyond the window's edge until it grows (the calculator's odds)
        }
        QRect within = screen.rect();
        for (const QRect& panel : panels) {
            if (panel.contains(label->mapTo(&screen, label->contentsRect().center()))) {
                within = panel;
            }
        }
        const std::string what = screen.objectName().toStdString() + " \"" + label->text().toStdString() +
                                 "\" at " + std::to_string(shown.x()) + "," + std::to_string(shown.y());
        EXPECT_TRUE(label->contentsRect().contains(text))
            << what << " is cut off by its label, " << describe(text.size()) << " in "
            << describe(label->contentsRect().size());
        EXPECT_TRUE(within.contains(shown))
            << what << " runs past its panel, ending at " << shown.right() << "," << shown.bottom()
            << " beyond " << within.right() << "," << within.bottom();
    }
}
} // namespace

TEST(WholePictures, EveryScreenShowsItsPicturesAtAWholeFactor) {
    int checked = 0;
    const std::set<QString> seen =
        VisitEveryScreen([](GameState&) {}, [&](QWidget& screen) { checked += expectWholePictures(screen); });
    EXPECT_GE(seen.size(), 15u);
    EXPECT_GE(checked, 30);
}

// Every field at the longest value it can hold, at scale 1.
TEST(LongestValues, EveryTextStaysInsideItsLabelAndPanel) {
    const std::set<QString> seen = VisitEveryScreen(
        [](GameState& s) {
            s.Cash = kMaxCash;
            s.Snacks = 3;
            s.TrainerName = QStringLiteral("Marlee");
            s.OppTrainerName = QStringLiteral("Marlee");
            for (int slot = 0; slot < kSlotCount; ++slot) {
                s.ChickenName[slot] = QStringLiteral("WWWWWWWW");
                s.ChickenType[slot] = static_cast<byte_t>(ChickenTypeId::Earth + slot);
                s.ChickenPower[slot] = s.ChickenDefense[slot] = s.ChickenSpeed[slot] = 255;
                s.ChickenHP[slot] = s.ChickenMaxHP[slot] = 255;
                s.ChickenAttack[slot] = 10;
                s.ChickenArmor[slot] = 3;
                s.ChickenRank[slot] = 20;
                s.ChickenExp[slot] = s.ChickenExpNext[slot] = 999;
            }
            s.OppHP = s.OppMaxHP = 255;
            s.HeroHP = 255;
            s.GameLevel = 8;
        },
        [](QWidget& screen) {
            ExpectTextInsideItsPanel(screen);
            // The calculator grows to show the odds beside its lists.
            for (GameLabel* label : screen.findChildren<GameLabel*>()) {
                if (label->text() == QStringLiteral("Win odds >>")) {
                    emit label->clicked();
                    ASSERT_NE(label->text(), QStringLiteral("Win odds >>"));
                    ExpectTextInsideItsPanel(screen);
                    break;
                }
            }
        });
    EXPECT_GE(seen.size(), 15u);
}
