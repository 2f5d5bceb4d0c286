/*
 * Runs one side of a two-player lobby over a WireLink, moving phase_ from Waiting or Connecting to
 * Connected, Handshake, Countdown, Fight and Closed. While Connected, each setting change is sent
 * as a coded number; the peer checks it against its list, stores it and withdraws its own
 * approval. When both sides approve, the host's Start begins a fixed exchange of chicken values:
 * each side checks the next code against its chain, stores the value in the game state and
 * answers, and the last answer starts the countdown, which creates the NetFight session. pingFired
 * is expected to run regularly; it watches for silence, flooding and lost connections, and close()
 * shuts everything down once and tells the listener.
 */
#include "rules/arcade_net/net_lobby.h"

#include "rules/arcade_net/net_link.h"
#include "rules/core/game_context.h"
#include "rules/core/sound.h"
#include "rules/fight/fight_setup.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {
// The message that carries this side's value of a handshake code; empty for any other code.
QByteArray OwnHandshakeMessage(const GameState& s, char code) {
    // Index 0 of each chicken array is this side's own chicken; the peer's values are stored in
    // the Opp* fields and ChickenRank[1] by storeHandshake.
    switch (code) {
    case Wire::MaxHP:
        return EncodeNumber(code, s.ChickenMaxHP[0]);
    case Wire::Power:
        return EncodeNumber(code, s.ChickenPower[0]);
    case Wire::Defense:
        return EncodeNumber(code, s.ChickenDefense[0]);
    case Wire::Speed:
        return EncodeNumber(code, s.ChickenSpeed[0]);
    case Wire::TrainerPic:
        return EncodeNumber(code, s.TrainerPic);
    case Wire::TrainerName:
        return EncodeText(code, s.TrainerName);
    case Wire::ArenaStage:
        return EncodeNumber(code, s.Stage);
    case Wire::ChickenType:
        return EncodeNumber(code, s.ChickenType[0]);
    case Wire::ChickenRank:
        return EncodeNumber(code, s.ChickenRank[0]);
    default:
        return {};
    }
}

// What each side receives in the start handshake, in order. The host opens with its own "B".
constexpr std::string_view kHostChain = "BCDEFGJK";
// The client's chain holds every code of the host's chain plus one more. handle() therefore uses
// it to tell whether any code belongs to the handshake; handleHandshake then checks the order
// against the chain of its own role.
constexpr std::string_view kClientChain = "BCDEFGIJK";

constexpr int kMaxStat = 255;

const QString kTransferError = QStringLiteral("Unexpected error occured during data transfer! ");
const QString kReceiving = QStringLiteral("Receiving data . . .");
const QString kConnected = QStringLiteral("Connected...");
const QString kConnecting = QStringLiteral("Connecting . . .");
const QString kClientWaiting = QStringLiteral("Waiting to connect . . .");
const QString kBadPort = QStringLiteral("The port must be a number from 1 to 65535.");
const QString kDroppedSilent =
    QStringLiteral("Dropped a connection that said nothing. Waiting for client to connect...");

// Accepts 1 to 65535 only; callers cut the text to five characters first, so longer digit strings
// are never parsed.
std::optional<quint16> ParsePort(const QString& text) {
    const std::optional<int> port = ParseNumber(text.toLatin1(), 1, 65535);
    if (!port) {
        return std::nullopt;
    }
    return static_cast<quint16>(*port);
}

bool RosterPic(int pic) {
    return std::any_of(kTrainerChoices.begin(), kTrainerChoices.end(),
                       [pic](const TrainerInfo& t) { return t.pic == pic; });
}
} // namespace

// onDisconnected is left unset: a lost peer is noticed by pingFired, which checks connected().
NetLobby::NetLobby(GameContext& ctx, LobbyRole role, WireLink& link, LobbyListener& listener)
    : ctx_(ctx), role_(role), link_(link), listener_(listener) {
    link_.onConnected = [this] { connectedToPeer(); };
    link_.onConnectFailed = [this](const QString& why) { connectFailed(why); };
    link_.onArrival = [this](const QByteArray& arrival) { receive(arrival); };
}

// The fight session can outlive the lobby, so its NetFight is told to stop sending, and the
// callbacks are cleared so the link cannot call back into a destroyed lobby.
NetLobby::~NetLobby() {
    if (net_) {
        net_->hangUp();
    }
    link_.onConnected = nullptr;
    link_.onConnectFailed = nullptr;
    link_.onArrival = nullptr;
}

bool NetLobby::connected() const {
    return link_.isConnected();
}

bool NetLobby::matchOn() const {
    return phase_ == LobbyPhase::Countdown || phase_ == LobbyPhase::Fight;
}

// While receive() is handling a batch, updates are only noted, and receive() sends a single
// lobbyChanged after the whole batch.
void NetLobby::changed() {
    if (receiving_) {
        changedWhileReceiving_ = true;
        return;
    }
    listener_.lobbyChanged();
}

void NetLobby::addChatLine(const QString& line) {
    // The newest line goes on top. When the text grows too long it is cut after the last whole
    // line that ends within kMaxIncomingChars; the search starts at limit minus 2 so the kept
    // "\r\n" still fits. Without any such line it is cut hard at the limit.
    incoming_.prepend(line + QStringLiteral("\r\n"));
    if (incoming_.size() > kMaxIncomingChars) {
        const qsizetype cut = incoming_.lastIndexOf(QStringLiteral("\r\n"), kMaxIncomingChars - 2);
        incoming_.truncate(cut > 0 ? cut + 2 : kMaxIncomingChars);
    }
}

void NetLobby::send(const QByteArray& bytes) {
    link_.send(bytes);
}

// For the host, the result is false when the first listen failed and portChanged has already
// closed the lobby.
bool NetLobby::open(const QString& portText, const QString& address) {
    ctx_.state.NetRole = static_cast<byte_t>(role_);
    countdown_ = 0;
    disableControls();
    portText_ = portText.left(5);
    if (role_ == LobbyRole::Client) {
        address_ = address;
        status_ = kClientWaiting;
        changed();
        return true;
    }
    status_ = QStringLiteral("Waiting for client to connect...");
    address_ = link_.localAddress();
    portChanged(portText_);
    return phase_ != LobbyPhase::Closed;
}

void NetLobby::portChanged(const QString& portText) {
    if (role_ != LobbyRole::Host || phase_ == LobbyPhase::Closed) {
        return;
    }
    const QString text = portText.left(5);
    const std::optional<quint16> port = ParsePort(text);
    QString error = kBadPort;
    // A failed listen has already stopped the old listener, so the previous port is listened on
    // again. Only when that also fails is the lobby closed.
    if (!port || !link_.listen(*port, error)) {
        // A port that cannot be used leaves the lobby open, listening where it did.
        QString again;
        const std::optional<quint16> previous = ParsePort(portText_);
        if (!previous || !link_.listen(*previous, again)) {
            close(LobbyNotice{QStringLiteral("Unexpected error occured during loading of server!") + error});
            return;
        }
        listener_.notice(
            LobbyNotice{QStringLiteral("The port %1 cannot be used: %2\r\nThe game still waits on "
                                       "port %3.")
                            .arg(text, error, portText_),
                        MsgIcon::Exclamation});
        changed();
        return;
    }
    portText_ = text;
    changed();
}

void NetLobby::connectToHost(const QString& address, const QString& portText) {
    if (role_ != LobbyRole::Client || phase_ == LobbyPhase::Closed) {
        return;
    }
    // A second press while one attempt is running or connected does nothing; status_ ==
    // kConnecting marks an attempt in progress.
    if (connected() || status_ == kConnecting) {
        return;
    }
    address_ = address;
    portText_ = portText.left(5);
    const std::optional<quint16> port = ParsePort(portText_);
    if (!port) {
        close(LobbyNotice{QStringLiteral("Unexpected error occured while trying to connect!") + kBadPort});
        return;
    }
    // Drops any earlier socket before this attempt. Its outcome comes back through connectedToPeer
    // or connectFailed.
    link_.close();
    status_ = kConnecting;
    phase_ = LobbyPhase::Connecting;
    changed();
    link_.connectTo(address_, *port);
}

void NetLobby::connectByCode(const CoordinatorAddress& at, const QString& typed) {
    if (role_ != LobbyRole::Client || phase_ == LobbyPhase::Closed || connected() || status_ == kConnecting) {
        return;
    }
    const QString code = TypedInviteCode(typed);
    if (code.isEmpty()) {
        listener_.notice(LobbyNotice{QStringLiteral("An invite code has eight letters and digits, such as "
                                                    "ABCD-EFGH."),
                                     MsgIcon::Exclamation, QStringLiteral("Invite Code")});
        return;
    }
    link_.close();
    byCode_ = true;
    status_ = kConnecting;
    phase_ = LobbyPhase::Connecting;
    changed();
    link_.connectByCode(at, code);
}

void NetLobby::connectedToPeer() {
    // Cleared on every connection, even one that is refused below, so a later failure reports the
    // address message and not the invite one.
    byCode_ = false;
    if (phase_ == LobbyPhase::Closed) {
        return;
    }
    if (phase_ == LobbyPhase::Handshake || phase_ == LobbyPhase::Countdown || phase_ == LobbyPhase::Fight) {
        // A newcomer on a port typed in mid-match: the match's own peer is gone already, and the watch
        // says so.
        link_.close();
        return;
    }
    phase_ = LobbyPhase::Connected;
    // Bytes left half-decoded from an earlier peer must not be joined to the new peer's first
    // message.
    decoder_.clear();
    // Approvals were given to another peer, if any.
    approveMine_ = false;
    approveTheirs_ = false;
    status_ = kConnected;
    // All silence counters start again, so pingFired judges the new peer only from this point on.
    ping_ = true;
    heardFromPeer_ = false;
    pingsWithoutWord_ = 0;
    silentPings_ = 0;
    messagesSincePing_ = 0;
    // The client speaks first, so the host knows a game is there: its approval, which changes nothing.
    if (role_ == LobbyRole::Client) {
        send(EncodeNumber(Wire::Approval, approveMine_ ? 1 : 0));
    }
    enableControls();
    PlayConnectSound(ctx_);
    updateStart();
    changed();
}

void NetLobby::connectFailed(const QString& why) {
    // Failures outside Connecting come from an attempt that has already been superseded or closed,
    // and are dropped.
    if (phase_ != LobbyPhase::Connecting) {
        return;
    }
    phase_ = LobbyPhase::Waiting;
    if (std::exchange(byCode_, false)) {
        listener_.notice(LobbyNotice{why, MsgIcon::Exclamation, QStringLiteral("Invite Code")});
    } else {
        listener_.notice(
            LobbyNotice{QStringLiteral("Couldn't connect to server. Check the IP and try again!"),
                        MsgIcon::None, QStringLiteral("Connection Error")});
    }
    status_ = kClientWaiting;
    changed();
}

void NetLobby::disableControls() {
    enabled_ = false;
}

void NetLobby::enableControls() {
    enabled_ = true;
}

void NetLobby::startLag() {
    lagTimer_ = true;
}

// Ends the short lockout started by startLag. Controls come back only if the lobby is still
// Connected, so a lockout that ran into Start or Close stays locked.
void NetLobby::lagTimerFired() {
    if (!lagTimer_) {
        return;
    }
    lagTimer_ = false;
    if (connected() && phase_ == LobbyPhase::Connected) {
        enableControls();
    }
    changed();
}

void NetLobby::updateStart() {
    // Start appears only for the host, and only while both approvals are on and the link is up;
    // any setting change clears approveMine_ and hides it.
    startVisible_ = role_ == LobbyRole::Host && phase_ == LobbyPhase::Connected && approveMine_ &&
                    approveTheirs_ && connected();
}

void NetLobby::buildChicken() {
    MultiplayerChoice choice;
    choice.rankIndex = ownRank_;
    choice.trainerIndex = ownTrainer_;
    choice.typeIndex = ownType_;
    choice.gameTypeIndex = gameType_;
    choice.snackIndex = snacks_;
    if (role_ == LobbyRole::Host) {
        choice.stageIndex = stage_;
    }
    // The host also supplies the arena stage; the client's arena comes later through the handshake
    // instead.
    BuildMultiplayerChicken(ctx_.state, *ctx_.random, choice);
    built_ = true;
}

// Every approval change rebuilds this side's chicken from the current choices, so the handshake
// values always match what was approved. built_ being set is what lets the client answer the
// host's Start.
void NetLobby::setApproval(bool on) {
    if (!enabled_ || !connected() || phase_ != LobbyPhase::Connected) {
        return;
    }
    approveMine_ = on;
    send(EncodeNumber(Wire::Approval, on ? 1 : 0));
    disableControls();
    startLag();
    buildChicken();
    updateStart();
    changed();
}

void NetLobby::clearApproval() {
    if (!approveMine_) {
        return;
    }
    // Unchecking the box runs its click handling, which tells the peer.
    approveMine_ = false;
    if (connected()) {
        send(EncodeNumber(Wire::Approval, 0));
        disableControls();
        startLag();
        buildChicken();
    }
    updateStart();
}

// Refuses while the controls are locked, when the index is out of 0..count-1, and when it is
// unchanged. Otherwise it stores the index, sends it under code, drops this side's approval and
// locks the controls for the lag period.
bool NetLobby::changeSetting(int& field, int index, int count, char code) {
    if (!enabled_ || index < 0 || index >= count || index == field) {
        return false;
    }
    field = index;
    if (connected()) {
        send(EncodeNumber(code, index));
    }
    clearApproval();
    disableControls();
    startLag();
    updateStart();
    changed();
    return true;
}

bool NetLobby::setOwnTrainer(int index) {
    return changeSetting(ownTrainer_, index, kOwnTrainerCount, Wire::Trainer);
}

bool NetLobby::setOwnType(int index) {
    return changeSetting(ownType_, index, static_cast<int>(kLobbyTypeList.size()), Wire::Type);
}

bool NetLobby::setOwnRank(int index) {
    return changeSetting(ownRank_, index, static_cast<int>(kLobbyRankList.size()), Wire::Rank);
}

bool NetLobby::setGameType(int index) {
    return role_ == LobbyRole::Host &&
           changeSetting(gameType_, index, static_cast<int>(kLobbyGameTypeList.size()), Wire::GameType);
}

bool NetLobby::setStage(int index) {
    return role_ == LobbyRole::Host &&
           changeSetting(stage_, index, static_cast<int>(kLobbyStageList.size()), Wire::Stage);
}

bool NetLobby::setSnacks(int index) {
    return role_ == LobbyRole::Host && changeSetting(snacks_, index, kLobbySnackCount, Wire::Snacks);
}

// Unlike the other settings, this one does not clear approval; it takes effect locally at once
// through UseDefaultTauntsOnly.
bool NetLobby::setDefaultTauntsOnly(bool on) {
    if (role_ != LobbyRole::Host || !enabled_) {
        return false;
    }
    defaultTaunts_ = on;
    if (connected()) {
        send(EncodeNumber(Wire::DefaultTaunts, on ? 1 : 0));
        disableControls();
        startLag();
    }
    ctx_.state.UseDefaultTauntsOnly = on ? 1 : 0;
    changed();
    return true;
}

NetLobby::ChatResult NetLobby::sendChat(const QString& text) {
    if (!enabled_ || text.isEmpty()) {
        return ChatResult::Ignored;
    }
    // The terminator ends every wire message, so a chat line containing it would be split on the
    // peer's side.
    if (text.contains(QLatin1Char(Wire::kTerminator))) {
        listener_.notice(LobbyNotice{QStringLiteral("You cannot use ^ in your text!")});
        return ChatResult::Refused;
    }
    if (!connected()) {
        return ChatResult::Ignored;
    }
    const QString line = CleanText(text, Wire::kMaxChatLength);
    send(EncodeText(Wire::Chat, line));
    disableControls();
    startLag();
    addChatLine(QStringLiteral("You Said - ") + line);
    changed();
    return ChatResult::Sent;
}

void NetLobby::start() {
    // Only the host starts, and only while its Start button is showing.
    if (role_ != LobbyRole::Host || !startVisible_ || phase_ != LobbyPhase::Connected || !connected()) {
        return;
    }
    GameState& s = ctx_.state;
    PlayTrack(ctx_, s.Stage + Music::FirstStage);
    status_ = kReceiving;
    startVisible_ = false;
    lagTimer_ = false;
    disableControls();
    phase_ = LobbyPhase::Handshake;
    step_ = 0;
    stallTicks_ = 0;
    // The host's own max HP is the opening message; the client takes it as the Start, and each
    // value after that is sent in answer to the peer (see answerHandshake).
    send(EncodeNumber(Wire::MaxHP, s.ChickenMaxHP[0]));
    changed();
}

void NetLobby::returnClicked() {
    if (!returnVisible_ || phase_ == LobbyPhase::Closed) {
        return;
    }
    close(std::nullopt);
}

void NetLobby::pingFired() {
    // Once the engine has an outcome, pings stop for good: the fight screen ends the match, and
    // nothing here closes it for silence.
    if (fight_ && fight_->engine().outcome() != FightOutcome::None) {
        fightOver_ = true;
    }
    if (!ping_ || phase_ == LobbyPhase::Closed || fightOver_) {
        return;
    }
    // silentPings_ counts pings in a row with no message in between; any message resets it to
    // zero.
    silentPings_ = messagesSincePing_ == 0 ? silentPings_ + 1 : 0;
    messagesSincePing_ = 0;
    if (connected()) {
        // A host whose client has not sent a single message within kPingsForFirstWord pings drops
        // it and listens again.
        if (role_ == LobbyRole::Host && !heardFromPeer_ && ++pingsWithoutWord_ >= kPingsForFirstWord) {
            dropSilentClient();
            return;
        }
        if (silentPings_ >= kSilentPingsBeforeDrop) {
            PlayTrack(ctx_, Music::Menu);
            close(LobbyNotice{kSilentPeerText, MsgIcon::Information});
            return;
        }
        // Players may sit in the lobby for long without a change: the approval, sent again, tells the
        // peer this side is alive without changing anything there.
        if (phase_ == LobbyPhase::Connected) {
            send(EncodeNumber(Wire::Approval, approveMine_ ? 1 : 0));
        }
        return;
    }
    // The link is down: the client sees that the server is gone, the host that the client is gone.
    const LobbyNotice notice =
        role_ == LobbyRole::Client
            ? LobbyNotice{QStringLiteral("Server not connected anymore..."), MsgIcon::Information}
            : LobbyNotice{QStringLiteral("Client not connected anymore...")};
    PlayTrack(ctx_, Music::Menu);
    close(notice);
}

void NetLobby::dropSilentClient() {
    // Whatever connected is no game (or not this one): the port is free again for one that is.
    link_.close();
    phase_ = LobbyPhase::Waiting;
    ping_ = false;
    approveMine_ = false;
    approveTheirs_ = false;
    disableControls();
    updateStart();
    QString error;
    const std::optional<quint16> port = ParsePort(portText_);
    // link_.close() stopped the listener as well, so the port is listened on again from portText_.
    if (!port || !link_.listen(*port, error)) {
        close(LobbyNotice{QStringLiteral("Unexpected error occured during loading of server!") + error});
        return;
    }
    status_ = kDroppedSilent;
    changed();
}

void NetLobby::countdownTick() {
    if (!fightTimer_ || phase_ != LobbyPhase::Countdown) {
        return;
    }
    ++countdown_;
    // The fourth tick has its own singular wording; every other tick shows kCountdownTicks minus
    // the ticks so far.
    if (countdown_ == 4) {
        status_ = QStringLiteral("The match will begin in 1 second . . .");
    } else {
        status_ =
            QStringLiteral("The match will begin in %1 seconds . . .").arg(kCountdownTicks - countdown_);
    }
    if (countdown_ >= kCountdownTicks) {
        fightTimer_ = false;
        phase_ = LobbyPhase::Fight;
        // startFight does nothing if an earlier fight message has already created the session.
        startFight();
        changed();
        listener_.openFight();
        return;
    }
    changed();
}

void NetLobby::stallTick() {
    if (phase_ != LobbyPhase::Handshake) {
        return;
    }
    // Each stored handshake value resets stallTicks_, so only a gap of kHandshakeStallTicks with
    // no progress ends the transfer.
    if (++stallTicks_ >= kHandshakeStallTicks) {
        failTransfer(QStringLiteral("The other game stopped answering."));
    }
}

// Closes without telling the listener and without clearing NetRole, unlike close().
void NetLobby::closeAfterFight() {
    if (phase_ == LobbyPhase::Closed) {
        return;
    }
    phase_ = LobbyPhase::Closed;
    ping_ = false;
    lagTimer_ = false;
    fightTimer_ = false;
    finishFight();
    link_.close();
}

void NetLobby::close(const std::optional<LobbyNotice>& notice) {
    if (phase_ == LobbyPhase::Closed) {
        return;
    }
    phase_ = LobbyPhase::Closed;
    ping_ = false;
    lagTimer_ = false;
    fightTimer_ = false;
    startVisible_ = false;
    disableControls();
    // Stops the NetFight before the link is closed, so that it sends nothing more.
    finishFight();
    link_.close();
    // The title's focus hand-over must never aim at a closed lobby.
    ctx_.state.NetRole = 0;
    // lobbyChanged is called directly just below, so a pending batched update must not send a
    // second one when receive() finishes.
    changedWhileReceiving_ = false;
    listener_.lobbyChanged();
    listener_.lobbyClosed(notice);
}

void NetLobby::failTransfer(const QString& description) {
    close(LobbyNotice{kTransferError + description});
}

void NetLobby::refuse(const QString& description) {
    // The host passes over what it cannot use; the client gives up on the connection.
    if (role_ == LobbyRole::Client) {
        failTransfer(description);
    }
}

void NetLobby::receive(const QByteArray& arrival) {
    if (phase_ == LobbyPhase::Closed) {
        return;
    }
    const WireDecoder::Result result = decoder_.feed(arrival);
    // A message longer than the decoder holds ends the transfer on both roles.
    if (result.overflow) {
        failTransfer(QStringLiteral("A message was too long."));
        return;
    }
    const qsizetype count = static_cast<qsizetype>(result.messages.size()) + result.empty;
    // Empty messages count too. A single read adds at most kMaxMessagesPerRead + 1, which is
    // enough to go over the limit without the running sum growing without bound.
    messagesSincePing_ += static_cast<int>(std::min<qsizetype>(count, kMaxMessagesPerRead + 1));
    if (count > 0) {
        heardFromPeer_ = true;
    }
    // Too many messages in one read, or since the last ping, ends the transfer; the limit is
    // higher during the countdown and fight than in the lobby.
    if (count > kMaxMessagesPerRead ||
        messagesSincePing_ > (matchOn() ? kMaxFightMessagesPerPing : kMaxLobbyMessagesPerPing)) {
        failTransfer(kFloodedDescription);
        return;
    }
    receiving_ = true;
    int index = 0;
    for (const WireMessage& message : result.messages) {
        // A message may have closed the lobby; the rest of the batch is then dropped.
        if (phase_ == LobbyPhase::Closed) {
            break;
        }
        // From the sixth message of one read onward, during an active net fight, the listener is
        // told that messages are arriving in a crowd.
        if (ctx_.state.NetFightActive == kTrue && index >= 5) {
            listener_.lagWarning();
        }
        ++index;
        handle(message);
    }
    receiving_ = false;
    if (std::exchange(changedWhileReceiving_, false)) {
        changed();
    }
}

void NetLobby::handle(const WireMessage& message) {
    const char code = message.code;
    // Fight codes are checked first; handshake codes then go to handleHandshake, and everything
    // else goes to handleLobby.
    if (IsFightCode(code)) {
        // Only a fight that is about to open or open hears fight messages.
        if (!matchOn()) {
            return;
        }
        const std::optional<FightMessage> fight = ParseFightMessage(message);
        if (!fight) {
            refuse(QStringLiteral("A fight message could not be read."));
            return;
        }
        // A fight message can arrive during the countdown, before countdownTick opens the fight,
        // so the session is created on demand.
        startFight();
        net_->receive(*fight);
        return;
    }
    if (kClientChain.find(code) != std::string_view::npos) {
        handleHandshake(message);
        return;
    }
    handleLobby(message);
}

void NetLobby::handleLobby(const WireMessage& message) {
    // The fromHostOnly field marks settings that only the host may choose.
    struct LobbyCode {
        char code;
        int count; // list length: valid payloads are 0 .. count - 1
        bool fromHostOnly;
    };
    static constexpr std::array<LobbyCode, 9> kLobbyCodes{{
        {Wire::Approval, 2, false},
        {Wire::GameType, static_cast<int>(kLobbyGameTypeList.size()), true},
        {Wire::Rank, static_cast<int>(kLobbyRankList.size()), false},
        {Wire::Snacks, kLobbySnackCount, true},
        {Wire::Stage, static_cast<int>(kLobbyStageList.size()), true},
        {Wire::DefaultTaunts, 2, true},
        {Wire::Type, static_cast<int>(kLobbyTypeList.size()), false},
        {Wire::Trainer, static_cast<int>(kLobbyTrainerList.size()), false},
        {Wire::Chat, 0, false},
    }};
    const auto entry = std::find_if(kLobbyCodes.begin(), kLobbyCodes.end(),
                                    [&](const LobbyCode& c) { return c.code == message.code; });
    // A code this side does not know, or one that only the host sends arriving at the host, is ignored.
    if (entry == kLobbyCodes.end() || (entry->fromHostOnly && role_ == LobbyRole::Host)) {
        return;
    }
    // Settings, approvals and chat belong to the lobby: after Start they are stray.
    if (phase_ != LobbyPhase::Connected) {
        return;
    }
    if (message.code == Wire::Chat) {
        addChatLine(QStringLiteral("They Said - ") + PeerText(message.payload, Wire::kMaxChatLength));
        changed();
        return;
    }
    // Chat has already returned, so its count of 0 is never used as a range.
    const std::optional<int> value = ParseNumber(message.payload, 0, entry->count - 1);
    if (!value) {
        refuse(QStringLiteral("A setting could not be read."));
        return;
    }
    switch (message.code) {
    case Wire::Approval:
        approveTheirs_ = *value == 1;
        updateStart();
        changed();
        return;
    case Wire::DefaultTaunts:
        defaultTaunts_ = *value == 1;
        ctx_.state.UseDefaultTauntsOnly = static_cast<byte_t>(*value);
        changed();
        return;
    case Wire::GameType:
        gameType_ = *value;
        break;
    case Wire::Rank:
        oppRank_ = *value;
        break;
    case Wire::Snacks:
        snacks_ = *value;
        break;
    case Wire::Stage:
        stage_ = *value;
        break;
    case Wire::Type:
        oppType_ = *value;
        break;
    case Wire::Trainer:
        oppTrainer_ = *value;
        break;
    default:
        return;
    }
    // Any change by the peer withdraws this side's approval, so both players approve the current
    // settings again.
    clearApproval();
    changed();
}

void NetLobby::handleHandshake(const WireMessage& message) {
    const std::string_view chain = role_ == LobbyRole::Host ? kHostChain : kClientChain;
    // For the client, the host's max HP while Connected is the Start signal: it moves to Handshake
    // and restarts the chain at step 0 before the check below.
    if (role_ == LobbyRole::Client && phase_ == LobbyPhase::Connected && message.code == Wire::MaxHP) {
        // The host's Start. A client that never built its chicken has nothing to answer with.
        if (!built_) {
            return;
        }
        phase_ = LobbyPhase::Handshake;
        step_ = 0;
        stallTicks_ = 0;
    }
    // Handshake codes outside the handshake, or out of the chain's order, are stray.
    if (phase_ != LobbyPhase::Handshake || step_ >= static_cast<int>(chain.size()) ||
        chain[static_cast<std::size_t>(step_)] != message.code) {
        return;
    }
    if (!storeHandshake(message)) {
        refuse(QStringLiteral("A chicken value could not be read."));
        return;
    }
    ++step_;
    stallTicks_ = 0;
    answerHandshake(message.code);
    changed();
}

// Returns false when a number is outside its range or, for the trainer picture, not one of the
// roster's pictures. Those cases store nothing. Text is cut to the name length and always
// accepted.
bool NetLobby::storeHandshake(const WireMessage& message) {
    GameState& s = ctx_.state;
    const auto number = [&](int low, int high) { return ParseNumber(message.payload, low, high); };
    std::optional<int> value;
    switch (message.code) {
    case Wire::MaxHP:
        if ((value = number(1, kMaxStat))) {
            s.OppMaxHP = static_cast<byte_t>(*value);
        }
        break;
    case Wire::Power:
        if ((value = number(0, kMaxStat))) {
            s.OppPower = static_cast<byte_t>(*value);
        }
        break;
    case Wire::Defense:
        if ((value = number(0, kMaxStat))) {
            s.OppDefense = static_cast<byte_t>(*value);
        }
        break;
    case Wire::Speed:
        if ((value = number(0, kMaxStat))) {
            s.OppSpeed = static_cast<byte_t>(*value);
        }
        break;
    case Wire::TrainerPic:
        // The opponent's picture comes from the eight roster trainers.
        if ((value = number(0, kMaxStat)) && RosterPic(*value)) {
            s.OppTrainerPic = static_cast<byte_t>(*value);
        } else {
            value.reset();
        }
        break;
    case Wire::TrainerName:
        s.OppTrainerName = PeerText(message.payload, Wire::kMaxNameLength);
        return true;
    case Wire::ArenaStage:
        // The arena stage is checked against the stage list and its music starts at once, the same
        // track the host started when it pressed Start.
        if ((value = number(0, kStageCount - 1))) {
            s.Stage = static_cast<byte_t>(*value);
            PlayTrack(ctx_, s.Stage + Music::FirstStage);
        }
        break;
    case Wire::ChickenType:
        if ((value = number(ChickenTypeId::Earth, ChickenTypeId::Demon))) {
            s.OppType = static_cast<byte_t>(*value);
        }
        break;
    case Wire::ChickenRank:
        if ((value = number(1, kMaxArcadeRank))) {
            s.ChickenRank[1] = static_cast<byte_t>(*value);
        }
        break;
    default:
        break;
    }
    return value.has_value();
}

void NetLobby::answerHandshake(char received) {
    const GameState& s = ctx_.state;
    if (role_ == LobbyRole::Client) {
        // The client answers each of the host's values with its own of the same kind; the arena is the
        // host's alone.
        if (received == Wire::ArenaStage) {
            return;
        }
        // Codes with no own value of that kind get no answer.
        const QByteArray answer = OwnHandshakeMessage(s, received);
        if (answer.isEmpty()) {
            return;
        }
        send(answer);
        // The first answer locks the client's controls for the rest of the handshake; its answer
        // to the last value, the rank, starts the countdown.
        if (received == Wire::MaxHP) {
            status_ = kReceiving;
            disableControls();
            lagTimer_ = false;
        } else if (received == Wire::ChickenRank) {
            startCountdown();
        }
        return;
    }
    // The host answers each value with its next one of the chain.
    switch (received) {
    case Wire::MaxHP:
        send(OwnHandshakeMessage(s, Wire::Power));
        break;
    case Wire::Power:
        send(OwnHandshakeMessage(s, Wire::Defense));
        break;
    case Wire::Defense:
        send(OwnHandshakeMessage(s, Wire::Speed));
        break;
    case Wire::Speed:
        send(OwnHandshakeMessage(s, Wire::TrainerPic));
        break;
    case Wire::TrainerPic:
        send(OwnHandshakeMessage(s, Wire::TrainerName));
        break;
    case Wire::TrainerName:
        // Two messages back to back: the arena, then the chicken's type.
        send(OwnHandshakeMessage(s, Wire::ArenaStage) + OwnHandshakeMessage(s, Wire::ChickenType));
        break;
    case Wire::ChickenType:
        send(OwnHandshakeMessage(s, Wire::ChickenRank));
        break;
    case Wire::ChickenRank:
        startCountdown();
        break;
    default:
        break;
    }
}

// Creates the session only once. net_ points into the session that fight_ owns, and stays valid
// while fight_ holds it.
void NetLobby::startFight() {
    if (fight_) {
        return;
    }
    StartedNetFight started = StartNetFight(ctx_, link_);
    fight_ = std::move(started.session);
    net_ = started.net;
    listener_.fightStarted();
}

void NetLobby::finishFight() {
    if (net_) {
        net_->finish();
    }
}

void NetLobby::startCountdown() {
    phase_ = LobbyPhase::Countdown;
    fightTimer_ = true;
    status_ = role_ == LobbyRole::Client ? QStringLiteral("The match will begin in 5 seconds . . .")
                                         : QStringLiteral("The match will start in 5 seconds . . .");
    PlayConnectSound(ctx_);
    // The Return button stays hidden from the countdown on, so returnClicked cannot close a match
    // that is starting.
    returnVisible_ = false;
}
