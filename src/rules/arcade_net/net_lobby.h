#pragma once

#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "platform/dialogs.h"
#include "rules/arcade_net/invite.h"
#include "rules/arcade_net/net_fight.h"
#include "rules/arcade_net/wire_codec.h"
#include "rules/core/game_state.h"
#include "rules/core/tables.h"

struct GameContext;
class WireLink;

// The lobby's lists, index: text. The trainers are the roster with Myst before Nina, then "Random" and
// "Custom"; the types are the type lists' spellings, then "Random".
inline constexpr std::array<const char*, 10> kLobbyTrainerList{
    kRoster[0].name, kRoster[1].name, kRoster[2].name, kRoster[3].name, kRoster[4].name,
    kRoster[5].name, kMyst.name,      kRoster[6].name, "Random",        "Custom"};
// The own trainer list stops before "Custom"; the opponent's list shows all ten.
constexpr int kOwnTrainerCount = 9;
inline constexpr std::array<const char*, 7> kLobbyTypeList{kChickenTypes[0].listName,
                                                           kChickenTypes[1].listName,
                                                           kChickenTypes[2].listName,
                                                           kChickenTypes[3].listName,
                                                           kChickenTypes[4].listName,
                                                           kChickenTypes[5].listName,
                                                           "Random"};
inline constexpr std::array<const char*, 11> kLobbyRankList{"1", "2", "3", "4",  "5", "6",
                                                            "7", "8", "9", "10", "20"};
inline constexpr std::array<const char*, 3> kLobbyGameTypeList{"Deathmatch", "Survival", "Behavior"};
inline constexpr std::array<const char*, 13> kLobbyStageList{
    "Desert", "Arctic", "Plains",     "Forest", "Underground", "Volcano", "Town",
    "Castle", "Hills",  "Wastelands", "Ruins",  "Bridge",      "Random"};
constexpr int kLobbySnackCount = 11; // "0".."10"

constexpr quint16 kDefaultPort = 8000;
constexpr int kLobbyLagMs = 1000;
constexpr int kPingMs = 5000;
constexpr int kCountdownMs = 1000;
constexpr int kCountdownTicks = 5;
// A handshake that gets no answer for this many stall ticks ends with the data-transfer message.
constexpr int kStallTickMs = 1000;
constexpr int kHandshakeStallTicks = 5;
// The newest chat lines are kept (the player's own too); nothing grows the box without end.
constexpr int kMaxIncomingChars = 16 * 1024;
// More than any game sends: a fight's bars tick at most every 10 ms, and a player types and clicks far
// slower than the lobby's messages allow. A peer above either is dropped, so no rate of arrivals can hold
// the window.
constexpr int kMaxMessagesPerRead = 1000;
constexpr int kMaxLobbyMessagesPerPing = 100; // before the countdown, per kPingMs
constexpr int kMaxFightMessagesPerPing = 5000;
// After the handshake a live peer is never silent this long; a silent one gives the slot back.
constexpr int kSilentPingsBeforeDrop = 24; // two minutes of kPingMs
// A client speaks at once when it connects; a connection that says nothing by the second ping (5 to 10 s)
// is no game, and the host drops it so it cannot hold the only slot.
constexpr int kPingsForFirstWord = 2;
inline const QString kFloodedDescription = QStringLiteral("The other game sent more than any game sends.");
inline const QString kSilentPeerText = QStringLiteral("The other player has not answered for two minutes.");

enum class LobbyRole : byte_t { Host = 1, Client = 2 };

enum class LobbyPhase {
    Waiting,    // host listening, or client not connected
    Connecting, // client only
    Connected,  // settings, approvals and chat
    Handshake,  // "Receiving data . . ."
    Countdown,
    Fight,
    Closed,
};

// A message box for the screen to show: text, icon and title.
struct LobbyNotice {
    QString text;
    MsgIcon icon = MsgIcon::None;
    QString title = QStringLiteral("Vorlund");
};

// What the lobby tells its screen. Callbacks must not destroy the lobby; a screen closes itself later.
class LobbyListener {
public:
    virtual ~LobbyListener() = default;
    // Any value the screen shows may have changed.
    virtual void lobbyChanged() {}
    // A message box while the lobby stays open.
    virtual void notice(const LobbyNotice&) {}
    // The lobby closed (with a message box first when there is one): the fight screen closes with it.
    virtual void lobbyClosed(const std::optional<LobbyNotice>&) {}
    // The lobby has made the fight (fight()): the countdown ended, or the peer's first fight message came
    // before it. The fight runs from now on; its messages go to it directly.
    virtual void fightStarted() {}
    // Six or more messages handled from one read while the fight runs.
    virtual void lagWarning() {}
    // The countdown reached its end: the fight's screen opens.
    virtual void openFight() {}
};

// One side's lobby without its widgets: the settings, approvals and chat, the start handshake, the
// countdown and the connection watch. Timers belong to the caller, which calls the *Fired methods.
class NetLobby {
public:
    NetLobby(GameContext& ctx, LobbyRole role, WireLink& link, LobbyListener& listener);
    ~NetLobby();
    NetLobby(const NetLobby&) = delete;
    NetLobby& operator=(const NetLobby&) = delete;

    // Loads the lobby. The host listens on the port text and returns false when it cannot (the lobby is
    // then closed with the loading message); the client shows the address and port and waits.
    bool open(const QString& portText = QStringLiteral("8000"),
              const QString& address = QStringLiteral("000.000.000.000"));

    // The own chicken (any lobby) and the game options (host only), as list indexes.
    bool setOwnTrainer(int index);
    bool setOwnType(int index);
    bool setOwnRank(int index);
    bool setGameType(int index);
    bool setStage(int index);
    bool setSnacks(int index);
    // The host's "Use Only Default Taunts" box.
    bool setDefaultTauntsOnly(bool on);
    // A click on "I Approve The Settings".
    void setApproval(bool on);

    // Host: "( Start )", also Enter in the address box; needs both approvals and a live connection.
    void start();
    // Host: a new port text, once its edit is finished; listens again there (dropping a connected client).
    // A port that cannot be used is reported and the lobby goes on listening on the one it had.
    void portChanged(const QString& portText);
    // Client: "( Connect To This Host )" or Enter in the address box.
    void connectToHost(const QString& address, const QString& portText);
    // Client: "( Join By Code )" or Enter in the code box: through the community server at `at`.
    void connectByCode(const CoordinatorAddress& at, const QString& typed);

    enum class ChatResult { Ignored, Refused, Sent };
    // ">" or Enter in the send box; Refused has shown "You cannot use ^ in your text!".
    ChatResult sendChat(const QString& text);

    // "( Return )": drops the connection and closes the lobby.
    void returnClicked();

    // Timers the caller runs.
    void lagTimerFired();
    void pingFired();
    void countdownTick();
    void stallTick();

    // One block of bytes read from the socket.
    void receive(const QByteArray& arrival);

    // The fight once the lobby has made it (see LobbyListener::fightStarted), and the peer's side of it.
    const std::shared_ptr<FightSession>& fight() const { return fight_; }
    NetFight* netFight() const { return net_; }

    // The fight is over and the lobby gives way to a fresh one: the connection closes, nothing is shown.
    void closeAfterFight();

    // What the screen shows.
    LobbyRole role() const { return role_; }
    LobbyPhase phase() const { return phase_; }
    const QString& status() const { return status_; }
    const QString& incoming() const { return incoming_; }
    const QString& address() const { return address_; }
    const QString& portText() const { return portText_; }
    int ownTrainer() const { return ownTrainer_; }
    int ownType() const { return ownType_; }
    int ownRank() const { return ownRank_; }
    int gameType() const { return gameType_; }
    int stage() const { return stage_; }
    int snacks() const { return snacks_; }
    int opponentTrainer() const { return oppTrainer_; }
    int opponentType() const { return oppType_; }
    int opponentRank() const { return oppRank_; }
    bool defaultTauntsOnly() const { return defaultTaunts_; }
    bool approvedByMe() const { return approveMine_; }
    bool approvedByThem() const { return approveTheirs_; }
    bool startVisible() const { return startVisible_; }
    bool returnVisible() const { return returnVisible_; }
    // The own chicken lists, the approval box and ">"; on the host also the game options and the taunt
    // box.
    bool controlsEnabled() const { return enabled_; }
    int countdown() const { return countdown_; }
    bool lagTimerRunning() const { return lagTimer_; }
    bool pingRunning() const { return ping_; }
    bool countdownRunning() const { return fightTimer_; }
    bool stallTimerRunning() const { return phase_ == LobbyPhase::Handshake; }
    bool connected() const;
    WireLink& link() { return link_; }

private:
    // The handshake is done: the countdown or the fight runs.
    bool matchOn() const;
    void changed();
    void addChatLine(const QString& line);
    void send(const QByteArray& bytes);
    void disableControls();
    void enableControls();
    void startLag();
    void updateStart();
    void clearApproval();
    void buildChicken();
    bool changeSetting(int& field, int index, int count, char code);
    void connectedToPeer();
    void connectFailed(const QString& why);
    void dropSilentClient();
    void close(const std::optional<LobbyNotice>& notice);
    void failTransfer(const QString& description);
    void refuse(const QString& description);

    void handle(const WireMessage& message);
    void handleLobby(const WireMessage& message);
    void handleHandshake(const WireMessage& message);
    bool storeHandshake(const WireMessage& message);
    void answerHandshake(char received);
    void startCountdown();
    void startFight();
    void finishFight();

    GameContext& ctx_;
    LobbyRole role_;
    WireLink& link_;
    LobbyListener& listener_;
    WireDecoder decoder_;

    LobbyPhase phase_ = LobbyPhase::Waiting;
    QString status_;
    QString incoming_;
    QString address_;
    QString portText_;
    int ownTrainer_ = 8;
    int ownType_ = 6;
    int ownRank_ = 9;
    int gameType_ = 0;
    int stage_ = 12;
    int snacks_ = 3;
    int oppTrainer_ = 8;
    int oppType_ = 6;
    int oppRank_ = 9;
    bool defaultTaunts_ = false;
    bool approveMine_ = false;
    bool approveTheirs_ = false;
    bool startVisible_ = false;
    bool returnVisible_ = true;
    bool enabled_ = false;
    // The connection under way was asked for by an invite code: its failure says why in words.
    bool byCode_ = false;
    int countdown_ = 0;
    bool lagTimer_ = false;
    bool ping_ = false;
    bool fightTimer_ = false;
    int stallTicks_ = 0;
    // Position in this side's handshake chain.
    int step_ = 0;
    // The builder has made the local chicken from this lobby's choices.
    bool built_ = false;
    // The fight has its outcome: the peer's close that follows is expected, not a lost connection.
    bool fightOver_ = false;
    // A read is being handled: what the screen shows is told once, at its end.
    bool receiving_ = false;
    bool changedWhileReceiving_ = false;
    // Messages since the last ping tick, and ping ticks without a message since the connection.
    int messagesSincePing_ = 0;
    int silentPings_ = 0;
    // Since the connection: whether the peer sent anything, and ping ticks until it did.
    bool heardFromPeer_ = false;
    int pingsWithoutWord_ = 0;
    std::shared_ptr<FightSession> fight_;
    NetFight* net_ = nullptr;
};
