/*
 * Checks the platform layer against Qt. It covers mapping key events to and from the key numbers
 * used in configuration, how QtDialogs shows a modal screen and a message box, the order in which
 * SimClock fires its timers, and EnlargedCopy's block-scaled image with change tracking. The
 * dialog tests run inside the real event loop, so each one queues a timer before the blocking
 * call. That timer then does the checks and closes the window to let the call return.
 */
#include <gtest/gtest.h>

#include "platform/keys.h"
#include "platform/pixel_scale.h"
#include "platform/sim_clock.h"
#include "platform/ui/qt_dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

// Each case builds a key press with the given modifiers. The keypad modifier is what separates
// keypad 5 (101) and keypad plus (107) from the main keys, yet keypad Enter and Return both give
// 13. Shift leaves a letter at the same number as without it. An unmapped key gives 0.
TEST(VirtualKeys, QtKeysMapToTheNumbersConfigFilesUse) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        int vk;
    };
    const Case cases[] = {
        {Qt::Key_Left, Qt::NoModifier, 37},   {Qt::Key_Up, Qt::NoModifier, 38},
        {Qt::Key_Right, Qt::NoModifier, 39},  {Qt::Key_Down, Qt::NoModifier, 40},
        {Qt::Key_Return, Qt::NoModifier, 13}, {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_Escape, Qt::NoModifier, 27}, {Qt::Key_Space, Qt::NoModifier, 32},
        {Qt::Key_A, Qt::NoModifier, 65},      {Qt::Key_Q, Qt::ShiftModifier, 81},
        {Qt::Key_Z, Qt::NoModifier, 90},      {Qt::Key_0, Qt::NoModifier, 48},
        {Qt::Key_9, Qt::NoModifier, 57},      {Qt::Key_F1, Qt::NoModifier, 112},
        {Qt::Key_F8, Qt::NoModifier, 119},    {Qt::Key_F12, Qt::NoModifier, 123},
        {Qt::Key_5, Qt::KeypadModifier, 101}, {Qt::Key_Plus, Qt::KeypadModifier, 107},
        {Qt::Key_Shift, Qt::NoModifier, 16},  {Qt::Key_Comma, Qt::NoModifier, 188},
        {Qt::Key_unknown, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers);
        EXPECT_EQ(VirtualKeyFromEvent(event), c.vk) << "Qt key " << std::hex << c.qtKey;
    }
}

// Each listed number must map to a nonzero Qt key that maps back to the same number. 0 and 255
// have no key, which shows as a result of 0.
TEST(VirtualKeys, EveryBindableNumberLeadsBackToItsKey) {
    for (int vk :
         {8, 9, 13, 27, 32, 33, 34, 35, 36, 37, 38, 39, 40, 45, 46, 65, 77, 90, 48, 57, 112, 123, 186, 222}) {
        const int qtKey = QtKeyFromVirtualKey(vk);
        ASSERT_NE(qtKey, 0) << vk;
        EXPECT_EQ(VirtualKeyFromQtKey(qtKey), vk);
    }
    EXPECT_EQ(QtKeyFromVirtualKey(0), 0);
    EXPECT_EQ(QtKeyFromVirtualKey(255), 0);
}

TEST(QtDialogs, ShowModalReturnsOnceTheScreenCloses) {
    QtDialogs dialogs;
    // Runs once with WA_DeleteOnClose off and once with it on. The QPointer turns null when the
    // widget is deleted, which is how the second run sees that closing destroyed it.
    for (bool deleteOnClose : {false, true}) {
        auto* screen = new QWidget;
        screen->setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
        QPointer<QWidget> guard(screen);
        bool wasModalAndVisible = false;
        // The timer is parented to the screen, so it cannot fire after the screen is gone. It
        // fires inside showModal's wait, records whether the screen was visible and modal, then
        // closes it to end the wait.
        QTimer::singleShot(20, screen, [&wasModalAndVisible, screen] {
            wasModalAndVisible = screen->isVisible() && screen->isModal();
            screen->close();
        });
        dialogs.showModal(*screen);
        EXPECT_TRUE(wasModalAndVisible);
        if (deleteOnClose) {
            // A delete on close is posted as a deferred delete, so those events are flushed here
            // before the guard can observe it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(guard.isNull());
        } else {
            // Without delete-on-close the widget outlives the close, stays hidden and is freed by
            // the test.
            ASSERT_FALSE(guard.isNull());
            EXPECT_FALSE(screen->isVisible());
            delete screen;
        }
    }
}

TEST(QtDialogs, ShowModalReturnsAtOnceForAScreenThatClosedWhileOpening) {
    QtDialogs dialogs;
    QWidget screen;
    // A screen that closes itself in its show handling must not leave the caller waiting.
    QTimer::singleShot(0, &screen, [&screen] { screen.hide(); });
    // The watchdog closes the screen after two seconds only as a way out. If it is still running
    // when showModal returns, the return came from the screen hiding itself.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &screen, [&screen] { screen.close(); });
    watchdog.start(2000);
    dialogs.showModal(screen);
    EXPECT_TRUE(watchdog.isActive()) << "showModal waited for the watchdog instead of the screen";
}

TEST(SimClock, TimersFireInTimeOrderAndFollowTheirChanges) {
    SimClock clock;
    TickTimer fast{true, 100};
    TickTimer slow{true, 250};
    std::vector<std::pair<char, std::int64_t>> fired;
    // Trace: fast fires at 100 and 200, and slow fires at 250. Slow then sets fast's interval to
    // 300, counted from 250, so fast's next time is 550, past the 500 advanced to. Slow fires
    // again at 500.
    clock.add([&] { return fast; }, [&] { fired.push_back({'f', clock.now()}); });
    clock.add([&] { return slow; },
              [&] {
                  fired.push_back({'s', clock.now()});
                  fast.interval = 300; // a new interval counts a full interval from now
              });
    clock.advance(500);
    const std::vector<std::pair<char, std::int64_t>> expected{{'f', 100}, {'f', 200}, {'s', 250}, {'s', 500}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(clock.now(), 500);

    // A stopped timer is skipped; one restarted outside a tick counts from the moment it is seen.
    fired.clear();
    slow.running = false;
    // The first sync lets the clock see that slow stopped. After fast is restarted, the second
    // sync counts its 100 from 500, so the only tick in the next 100 is fast at 600.
    clock.sync();
    fast = {true, 100};
    clock.sync();
    clock.advance(100);
    EXPECT_EQ(fired, (std::vector<std::pair<char, std::int64_t>>{{'f', 600}}));

    // Ties go to the timer added first; a zero interval never fires.
    SimClock tie;
    std::vector<int> order;
    TickTimer a{true, 50}, b{true, 50}, zero{true, 0};
    tie.add([&] { return b; }, [&] { order.push_back(2); });
    tie.add([&] { return a; }, [&] { order.push_back(1); });
    tie.add([&] { return zero; }, [&] { order.push_back(0); });
    // Both 50-tick timers are due at 50. b was added first, so it fires first, giving 2 then 1,
    // and the zero-interval timer adds nothing.
    EXPECT_TRUE(tie.step());
    EXPECT_TRUE(tie.step());
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    zero.running = false;
    a.running = b.running = false;
    // With every timer stopped there is nothing to step to, so step reports false.
    EXPECT_FALSE(tie.step());
}

// A message box is wide enough for its title, so the frame never cuts it.
TEST(QtDialogs, AMessageBoxIsWideEnoughForItsTitle) {
    QtDialogs dialogs;
    const QString title = QStringLiteral("Are you sure you want to overwrite this file?");
    int width = 0;
    int titleWidth = 0;
    // Runs once the message box's modal loop has started, so the box is the active modal widget.
    // Its width is measured against the title's text width in the box's own font, and clicking Yes
    // makes messageBox return Yes.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        width = box->width();
        titleWidth = box->fontMetrics().horizontalAdvance(title);
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(dialogs.messageBox(QStringLiteral("Sure?"), MsgButtons::YesNo, MsgIcon::Question, title),
              MsgResult::Yes);
    EXPECT_GT(width, titleWidth);
}

// The map's scaled copy: the same picture in square blocks, and only what changed is redone.
TEST(EnlargedCopy, EnlargesByBlocksAndReportsOnlyWhatChanged) {
    QImage picture(100, 70, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(x * 2, y * 3, (x * y) % 256));
        }
    }
    EnlargedCopy copy;
    // update returns the changed area in picture coordinates. The first call has no earlier copy,
    // so it returns the whole 100 by 70 rectangle.
    EXPECT_EQ(copy.update(picture, 3), QRegion(picture.rect())) << "the first update is whole";
    // Each pixel of the 300 by 210 copy must equal the source pixel at its coordinates divided by
    // 3. For example, copy pixels 0 to 2 of rows 0 to 2 all take source pixel (0, 0).
    const auto matches = [&] {
        for (int y = 0; y < picture.height() * 3; ++y) {
            for (int x = 0; x < picture.width() * 3; ++x) {
                if (copy.image().pixel(x, y) != picture.pixel(x / 3, y / 3)) {
                    return false;
                }
            }
        }
        return true;
    };
    EXPECT_TRUE(matches());
    // The copy's device pixel ratio equals the scale, so Qt treats it as having the source's
    // logical size.
    EXPECT_EQ(copy.image().devicePixelRatio(), 3);
    EXPECT_TRUE(copy.update(picture, 3).isEmpty()) << "nothing changed";
    picture.setPixel(99, 69, qRgb(1, 2, 3));
    // Only the far corner pixel changed, so the reported region covers it but not the opposite
    // corner, and the copy matches the picture again.
    const QRegion changed = copy.update(picture, 3);
    EXPECT_TRUE(changed.contains(QPoint(99, 69)));
    EXPECT_FALSE(changed.contains(QPoint(0, 0)));
    EXPECT_TRUE(matches());
}
