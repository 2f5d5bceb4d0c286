#pragma once

#include <QHash>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>

#include "rules/fight/fight_session.h"
#include "rules/fight/fight_taunts.h"
#include "rules/fight/fight_walk.h"
#include "screens/kit/navigator.h"

struct GameContext;
class GameLabel;
class QLabel;
class QTimer;

// A fight bar: a frame filled in proportion to its value.
class FightBar : public QWidget {
    Q_OBJECT
public:
    FightBar(QWidget* parent, int x, int y, const QColor& fill);
    void setMaximum(int maximum);
    void setValue(int value);
    int value() const { return value_; }
    int maximum() const { return maximum_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    int maximum_ = 10;
    int value_ = 0;
};

// The fight screen: one real-time duel of the hero (the fighting slot) against the opponent block. It
// observes the caller's fight session (against the computer, or a peer across the network), drives its
// timers and gives it the player's keys and clicks. Create it with new; it deletes itself when closed,
// and the session must outlive it. `id` is the screen it stands for (the networked fight registers as its
// own screen).
class frmFight : public QWidget, private FightListener {
    Q_OBJECT
public:
    frmFight(GameContext& ctx, FightSession& session, ScreenId id = ScreenId::Fight,
             QWidget* parent = nullptr);
    ~frmFight() override;

    // Called when the win or loss timer fires; without a handler the screen stops its timers and closes.
    std::function<void()> onEnemyDead;
    std::function<void()> onHeroDead;
    // The fight's taunts (a two-player fight gives the hero's lines their source).
    FightTaunts& taunts() { return taunts_; }
    void stopAllTimers();

    FightEngine& engine() { return session_.engine(); }
    const ChickenWalker& walker(int picIndex) const { return picIndex == 3 ? opponentWalker_ : heroWalker_; }

    // Controls, by their names.
    QWidget* fightArea = nullptr;
    QLabel* img37 = nullptr; // hero portrait
    QLabel* img38 = nullptr; // opponent portrait
    // 0/1 HP, 2/3 behavior, 5/7 speed (hero/opponent).
    std::array<FightBar*, 8> speed{};
    GameLabel* Label13 = nullptr;
    GameLabel* Label12 = nullptr;
    GameLabel* Label4 = nullptr;
    GameLabel* lblHP1 = nullptr;
    GameLabel* lblBEH1 = nullptr;
    GameLabel* lblHP2 = nullptr;
    GameLabel* lblBEH2 = nullptr;
    GameLabel* lblBlock1 = nullptr;
    GameLabel* lblBlock2 = nullptr;
    std::array<QLabel*, 2> weapon{};
    std::array<QLabel*, 2> arm{};
    GameLabel* lblWPN1 = nullptr;
    GameLabel* lblWPN2 = nullptr;
    GameLabel* lblARM1 = nullptr;
    GameLabel* lblARM2 = nullptr;
    GameLabel* lblSnack = nullptr;
    GameLabel* lblBeh = nullptr;
    GameLabel* lblBeh3 = nullptr;
    GameLabel* lblAuto = nullptr;
    static inline const QString kAutoAttackCaption = QStringLiteral("Auto Attack");
    // What lblAuto says for the first seconds of a fight that starts with Auto Attack on.
    static inline const QString kAutoAttackNotice =
        QStringLiteral("Auto Attack is on (Escape switches it off)");
    static constexpr int kAutoAttackNoticeMs = 3000;
    // Runs only in a fight that starts with Auto Attack on.
    QTimer* tmrAutoNotice = nullptr;
    GameLabel* lblName1 = nullptr;
    GameLabel* lblName2 = nullptr;
    GameLabel* lblTalk = nullptr;
    QLabel* Image1 = nullptr; // arena
    std::array<GameLabel*, 2> lblPeople{};
    // 1 opponent trainer, 3 opponent chicken, 4 hero chicken, 11 hero trainer.
    std::array<QLabel*, 12> pic{};
    std::array<QLabel*, 4> img3{};
    std::array<GameLabel*, 4> lbl3{};

    QTimer* tmrSpeed1 = nullptr;
    QTimer* tmrSpeed2 = nullptr;
    QTimer* tmrEnemyDead = nullptr;
    QTimer* tmrHeroDead = nullptr;
    QTimer* tmrChickenWalk = nullptr;
    QTimer* tmrTaunt = nullptr;
    QTimer* tmrTaunt2 = nullptr;
    QTimer* tmrClean1 = nullptr;
    QTimer* tmrClean2 = nullptr;
    QTimer* tmrTalk = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // What the rules say, put on screen.
    void say(FightLine line) override;
    void refreshed(const FightDisplay& d) override;
    void speedBarChanged(Side side, int value) override;
    void guardChanged(Side side, bool on, GuardLabel label) override;
    void timerChanged(Side side, TickTimer timer) override;
    void commandsHighlighted(int selected) override;
    void fightDecided(FightOutcome outcome) override;
    void opponentTaunted(const QString& text) override;

    void buildControls();
    void loadPictures();
    bool handleKey(int vk, Qt::KeyboardModifiers modifiers);
    void heroTaunt();
    void showHeroTaunt(const QString& line);
    void opponentTaunt();
    void walk();
    void outcomeFired(QTimer* timer, const std::function<void()>& handler);
    QTimer* makeTimer(int interval, bool precise);
    // A walking frame with its mask applied, so the arena shows around the chicken.
    QPixmap walkingSprite(int frame);

    GameContext& ctx_;
    FightSession& session_;
    FightEngine& engine_;
    ChickenWalker opponentWalker_;
    ChickenWalker heroWalker_;
    FightTaunts taunts_;
    QHash<int, QPixmap> sprites_;
    bool borderPainted_ = false;
    bool closed_ = false;
};
