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
} // namespace

TEST(WholePictures, EveryScreenShowsItsPicturesAtAWholeFactor) {
    std::set<QString> seen;
    int checked = 0;
    for (int i = 0; i < static_cast<int>(ScreenId::Count); ++i) {
        const auto id = static_cast<ScreenId>(i);
        if (id == ScreenId::Magazine || id == ScreenId::Fight || id == ScreenId::Fight2) {
            continue; // the board is a web page; fights open below
        }
        SCOPED_TRACE(ScreenName(id).toStdString());
        PictureGame game;
        game.ctx.navigator = &game.navigator;
        RegisterScreens(game.navigator);
        if (!game.navigator.hasOpener(id)) {
            continue;
        }
        game.dialogs.onModal = [&](QWidget& screen) {
            seen.insert(screen.objectName());
            checked += expectWholePictures(screen);
            screen.close();
        };
        game.navigator.open(id);
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && !seen.count(top->objectName())) {
                seen.insert(top->objectName());
                checked += expectWholePictures(*top);
            }
        }
        for (QWidget* top : QApplication::topLevelWidgets()) {
            top->close();
            top->deleteLater();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A story fight, with its arena, figures, icons and portraits.
    {
        PictureGame game;
        auto session = FightSession::AgainstComputer(game.ctx);
        auto screen = std::make_unique<frmFight>(game.ctx, *session);
        session->start();
        screen->show();
        seen.insert(screen->objectName());
        checked += expectWholePictures(*screen);
        screen->stopAllTimers();
    }
    EXPECT_GE(seen.size(), 15u);
    EXPECT_GE(checked, 30);
}
