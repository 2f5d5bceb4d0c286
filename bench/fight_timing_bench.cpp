// The real fight screen's tick timing: one whole fight on the event loop (headless), the measured mean
// interval between ticks of each side against the interval the rules had set, and the drift over the fight.
//
//   fight_timing_bench                      the benchmark (about half a minute per case)
//   fight_timing_bench --play               opens a fight to try by hand (needs a display)
//   fight_timing_bench --screenshot=FILE    plays six and a half seconds on its own and saves the screen as a
//   PNG
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/random.h"
#include "platform/ui/qt_dialogs.h"
#include "rules/core/game_context.h"
#include "rules/core/picture_library.h"
#include "rules/core/settings.h"
#include "rules/core/sound.h"
#include "rules/core/tables.h"
#include "rules/fight/fight_session.h"
#include "screens/fight/frm_fight.h"

namespace {

// A Town championship: the player's Sky chicken against a champion's Demon one.
void FillFight(GameState& s, int heroSpeed, int oppSpeed) {
    SetDefaultSettings(s);
    s.BackgroundTile = 3;
    s.TrainerName = QStringLiteral("Nina");
    s.TrainerPic = Pic::Nina;
    s.ActiveChicken = 0;
    s.ChickenName[0] = QStringLiteral("Feathers");
    s.ChickenPower[0] = 60;
    s.ChickenDefense[0] = 60;
    s.ChickenSpeed[0] = static_cast<byte_t>(heroSpeed);
    s.ChickenHP[0] = 34;
    s.ChickenMaxHP[0] = 40;
    s.ChickenAttack[0] = 3;
    s.ChickenArmor[0] = 2;
    s.ChickenType[0] = ChickenTypeId::Sky;
    s.ChickenRank[0] = 7;
    s.Snacks = 2;
    s.OppTrainerName = QStringLiteral("Paula");
    s.OppTrainerPic = Pic::Paula;
    s.OppMaxHP = 14;
    s.OppPower = 0; // never hits, so every fight runs until the hero wins
    s.OppDefense = 10;
    s.OppSpeed = static_cast<byte_t>(oppSpeed);
    s.OppAttack = 10;
    s.OppArmor = 0;
    s.OppType = ChickenTypeId::Demon;
    s.OppSnacks = 0;
    s.Stage = 6;
    s.FightMode = 0;
    s.GameType = 2; // no specials: every interval change comes from a bar filling
    for (int i = 0; i < kTauntCount; ++i) {
        s.TauntTexts[i] = QStringLiteral("You call that a chicken?");
    }
}

struct SideTiming {
    std::vector<double> measured; // ms between consecutive ticks
    std::vector<double> nominal;  // the interval the rules had set for that period
    double lastAt = -1;
    double pending = 0;

    void tick(double atMs, int intervalAfter, bool running) {
        if (lastAt >= 0 && pending > 0) {
            measured.push_back(atMs - lastAt);
            nominal.push_back(pending);
        }
        // A stopped timer (the hero waiting) starts a fresh period when it runs again.
        lastAt = running ? atMs : -1;
        pending = intervalAfter;
    }
    double sum(const std::vector<double>& v) const {
        double total = 0;
        for (double x : v) {
            total += x;
        }
        return total;
    }
    double meanMeasured() const { return measured.empty() ? 0 : sum(measured) / measured.size(); }
    double meanNominal() const { return nominal.empty() ? 0 : sum(nominal) / nominal.size(); }
    double errorPercent() const {
        return nominal.empty() ? 0 : 100.0 * (sum(measured) - sum(nominal)) / sum(nominal);
    }
    double worstMs() const {
        double worst = 0;
        for (std::size_t i = 0; i < measured.size(); ++i) {
            worst = std::max(worst, std::abs(measured[i] - nominal[i]));
        }
        return worst;
    }
};

void BM_FightTiming(benchmark::State& state) {
    SystemRandom random;
    SilentSound sound;
    QtDialogs dialogs;
    for (auto _ : state) {
        GameContext ctx;
        ctx.random = &random;
        ctx.sound = &sound;
        ctx.dialogs = &dialogs;
        FillFight(ctx.state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        ctx.state.AutoAttack = kTrue;
        const auto session = FightSession::AgainstComputer(ctx);
        auto* screen = new frmFight(ctx, *session);
        session->start();
        screen->show();
        SideTiming hero;
        SideTiming opponent;
        QElapsedTimer clock;
        clock.start();
        // Connected after the screen's own handler: each record sees the interval the tick left behind.
        QObject::connect(screen->tmrSpeed1, &QTimer::timeout, screen, [&] {
            hero.tick(clock.nsecsElapsed() / 1e6, screen->tmrSpeed1->interval(),
                      screen->tmrSpeed1->isActive());
        });
        QObject::connect(screen->tmrSpeed2, &QTimer::timeout, screen, [&] {
            opponent.tick(clock.nsecsElapsed() / 1e6, screen->tmrSpeed2->interval(),
                          screen->tmrSpeed2->isActive());
        });
        QEventLoop loop;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
            if (screen->engine().outcome() != FightOutcome::None || clock.elapsed() > 120000) {
                loop.quit();
            }
        });
        watch.start(20);
        loop.exec();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        screen->stopAllTimers();
        delete screen;

        state.counters["hero_nominal_ms"] = hero.meanNominal();
        state.counters["hero_mean_ms"] = hero.meanMeasured();
        state.counters["hero_err_%"] = hero.errorPercent();
        state.counters["hero_worst_ms"] = hero.worstMs();
        state.counters["hero_ticks"] = static_cast<double>(hero.measured.size());
        state.counters["opp_nominal_ms"] = opponent.meanNominal();
        state.counters["opp_mean_ms"] = opponent.meanMeasured();
        state.counters["opp_err_%"] = opponent.errorPercent();
        state.counters["opp_worst_ms"] = opponent.worstMs();
        state.counters["opp_ticks"] = static_cast<double>(opponent.measured.size());
    }
}
// Hero speed 40 (390 ms) against opponent speed 5 (740 ms), and two middling speeds.
BENCHMARK(BM_FightTiming)
    ->Args({40, 5})
    ->Args({30, 20})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// Opens a fight with the real pictures of the program folder, for a person to play or for a screenshot.
int ShowFight(const char* screenshot) {
    SystemRandom random;
    SilentSound sound;
    QtDialogs dialogs;
    PictureLibrary pictures;
    GameContext ctx;
    ctx.random = &random;
    ctx.sound = &sound;
    ctx.dialogs = &dialogs;
    ctx.pictures = &pictures;
    ctx.programDir = QStringLiteral(VORLUND_OUT_DIR);
    const QString error = pictures.loadReplaceable(ctx.programDir + QLatin1Char('/'), {});
    if (!error.isEmpty()) {
        qWarning("Pictures: %s", qPrintable(error));
    }
    FillFight(ctx.state, 30, 20);
    ctx.state.OppPower = 30;
    ctx.state.OppMaxHP = 40;
    ctx.state.GameType = 1;
    ctx.state.Stage = static_cast<byte_t>(qEnvironmentVariableIntValue("FIGHT_STAGE"));
    if (ctx.state.Stage != 6 && ctx.state.Stage != 7) {
        ctx.state.OppTrainerName = QStringLiteral("Sonia"); // one of the random opponents
        ctx.state.OppTrainerPic = 21;
    }
    const auto session = FightSession::AgainstComputer(ctx);
    auto* screen = new frmFight(ctx, *session);
    session->start();
    screen->show();
    if (!screenshot) {
        QEventLoop loop;
        QObject::connect(screen, &QObject::destroyed, &loop, &QEventLoop::quit);
        return loop.exec();
    }
    ctx.state.AutoAttack = kTrue;
    QEventLoop loop;
    QTimer::singleShot(6600, &loop, &QEventLoop::quit);
    loop.exec();
    const bool saved = screen->grab().save(QString::fromLocal8Bit(screenshot));
    screen->stopAllTimers();
    delete screen;
    return saved ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const char* screenshot = nullptr;
    bool play = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--screenshot=", 13) == 0) {
            screenshot = argv[i] + 13;
        } else if (std::strcmp(argv[i], "--play") == 0) {
            play = true;
        }
    }
    if (!play && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (play || screenshot) {
        return ShowFight(screenshot);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
