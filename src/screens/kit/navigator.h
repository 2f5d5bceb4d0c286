#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <initializer_list>

struct GameContext;

// Every screen of the game. The title's list of game screens and the object names come from here.
enum class ScreenId {
    Title,
    Splash,
    Story,      // mode menu
    New,        // new game
    Game,       // load / save (SaveMode)
    Arcade,     // arcade options
    Server,     // host lobby, not modal
    Client,     // client lobby, not modal
    SaveEdit,   // save editor
    MapEditor,  // frmMain
    Calculator, // stats calculator
    Intro,
    Options, // controls screen
    Map,
    Options2, // in-game menu
    Character,
    Choose,
    Fight,
    Fight2,
    End,
    Kill,
    Items,
    Tournaments,
    Worlds,
    Magazine,
    Count
};

// The screen's object name ("frmMap").
QString ScreenName(ScreenId id);

// The screens that opening the title closes when they are still loaded.
extern const std::array<ScreenId, 20> kGameScreens;

// Opens, finds and closes screens. Each screen registers its opener once (see RegisterScreens) and adds
// itself while it is loaded; callers name screens by ScreenId only. Tests replace open() to record.
class Navigator {
public:
    using Opener = std::function<void(GameContext&)>;

    explicit Navigator(GameContext& ctx) : ctx_(ctx) {}
    virtual ~Navigator() = default;
    Navigator(const Navigator&) = delete;
    Navigator& operator=(const Navigator&) = delete;

    void setOpener(ScreenId id, Opener opener);
    bool hasOpener(ScreenId id) const;
    // Opens a screen the way its callers expect (modally, except the lobbies) and returns when that is
    // done. A screen without an opener opens nothing; a failure while opening is reported as "Error!  "
    // followed by its description, and the player stays where they were.
    virtual void open(ScreenId id);

    // A screen announces itself while it is loaded; it is forgotten when it is destroyed.
    void add(ScreenId id, QWidget* screen);
    QWidget* find(ScreenId id) const;
    template <typename Screen> Screen* find(ScreenId id) const { return qobject_cast<Screen*>(find(id)); }
    bool isLoaded(ScreenId id) const { return find(id) != nullptr; }
    // Closes the screen if it is loaded and forgets it.
    void close(ScreenId id);
    void closeAll(std::initializer_list<ScreenId> ids);

protected:
    GameContext& ctx_;

private:
    std::array<Opener, static_cast<std::size_t>(ScreenId::Count)> openers_{};
    QHash<int, QPointer<QWidget>> loaded_;
};

// The game's own openers for every screen that exists, in one place.
void RegisterScreens(Navigator& navigator);

// Opens a screen through the context's navigator; nothing when there is none.
void OpenScreen(GameContext& ctx, ScreenId id);

// Shows `screen` modally as screen `id`, known to the navigator (when there is one) while it is up.
void ShowModalScreen(GameContext& ctx, ScreenId id, QWidget& screen);
