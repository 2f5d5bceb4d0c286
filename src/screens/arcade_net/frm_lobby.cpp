/*
 * Builds the two-player lobby window for host or client from one LobbyLayout, as a view of a
 * NetLobby that holds the state. A control change calls a NetLobby setter, then sync(), which
 * copies the lobby's values back into the controls with syncing_ set so the list handlers ignore
 * the echoes; it then enables controls and starts or stops the four timers as the lobby reports.
 * The lobby reports back through this window, given to it as its LobbyListener. The host also gets
 * an invite code and a public-listing box through LobbyInvite; the client gets a join-by-code box
 * and a list of open games fetched from games_. OpenLobby creates, registers, loads and shows a
 * lobby; after a fight, the old lobby closes and a fresh one opens on the same port and address.
 */
#include "screens/arcade_net/frm_lobby.h"

#include "platform/dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/arcade_net/net_link.h"
#include "rules/core/extra_settings.h"
#include "rules/core/game_context.h"
#include "rules/core/picture_library.h"
#include "rules/core/sound.h"
#include "screens/arcade_net/frm_fight2.h"
#include "screens/fight/frm_fight.h"
#include "screens/kit/navigator.h"
#include "screens/kit/pixel_picture.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <span>

namespace {

// Where a lobby's controls stand; the two lobbies differ only in geometry and in what the client lacks.
struct LobbyLayout {
    int width, height;
    const char* title;
    const char* help;
    // The address and port boxes.
    QRect ip, port;
    QPoint ipCaption, portCaption;
    const char* ipCaptionText;
    // Only the client uses connect; the host's is unset.
    QPoint connect;
    // x of the left column; the other two columns use kColumnX1 and kColumnX2 in both layouts.
    int columnX0;
    // y of the three list rows; their headings and captions are placed above these.
    int ownY, optionsY, opponentY;
    QPoint taunts, approve, theyApprove, start, back;
    int chatY, incomingY;
    QRect status;
    const char* waiting;
};

// The host makes no connect label, so its connect point is unset.
const LobbyLayout kHostLayout{
    428,
    589,
    "Multiplay Mode - Server Options",
    "Since you are the host, you are automatically waiting for a connection at the IP address below. "
    "Your friend needs your IP address and port, or just your invite code, which works behind a firewall "
    "too. The status line at the bottom tells you when they are connected. As the host you choose the "
    "game options; once both of you approve the settings, you can start the game.",
    QRect(144, 176, 121, 21),
    QRect(344, 176, 49, 21),
    QPoint(24, 176),
    QPoint(304, 176),
    "Your IP Address:",
    QPoint(),
    24,
    248,
    320,
    392,
    QPoint(24, 424),
    QPoint(24, 448),
    QPoint(24, 464),
    QPoint(212, 448),
    QPoint(322, 448),
    496,
    520,
    QRect(16, 560, 393, 25),
    "Waiting for client to connect..."};

// The client makes no port caption or Start, so those points are unset.
const LobbyLayout kClientLayout{
    434,
    600,
    "Multiplay Mode - Client Options",
    "To connect to the host, ask your friend for their IP address and port, or their invite code, and type "
    "it below. The status line at the bottom shows the connection. Then customise your chicken while the "
    "host chooses the game settings; the game begins once both of you approve and the host starts it. You "
    "must be using the same version!",
    QRect(24, 184, 121, 21),
    QRect(152, 184, 49, 21),
    QPoint(16, 168),
    QPoint(),
    "IP address to connect to / Port",
    QPoint(216, 184),
    32,
    264,
    336,
    408,
    QPoint(32, 440),
    QPoint(32, 464),
    QPoint(32, 480),
    QPoint(),
    QPoint(320, 456),
    512,
    536,
    QRect(24, 573, 377, 25),
    "Waiting to connect . . ."};

// Shown by OpenLobby when no network services are available.
const QString kNoNetworkMessage =
    QStringLiteral("Two-player mode needs the game's network module (vorlund_net.so beside the program), "
                   "which could not be loaded.");

constexpr int kColumnX1 = 168;
// The client asks for the open games again this often while it waits.
constexpr int kGamesListMs = 15000;
constexpr int kColumnX2 = 304;

LabelStyle Caption() {
    LabelStyle style;
    style.family = QStringLiteral("MS Sans Serif");
    style.pointSize = 8.25;
    return style;
}

QStringList ListOf(std::span<const char* const> items) {
    QStringList list;
    for (const char* item : items) {
        list << QString::fromLatin1(item);
    }
    return list;
}

QStringList Numbers(int count) {
    QStringList list;
    for (int i = 0; i < count; ++i) {
        list << QString::number(i);
    }
    return list;
}

// Every lobby list is 105 px wide.
QComboBox* MakeCombo(QWidget* parent, int x, int y, const QStringList& items) {
    auto* combo = new QComboBox(parent);
    combo->setFont(GameFont(QStringLiteral("MS Sans Serif"), 8.25));
    combo->setGeometry(x, y, 105, 21);
    combo->addItems(items);
    return combo;
}

QCheckBox* MakeCheck(QWidget* parent, QPoint at, const QString& text) {
    auto* check = new QCheckBox(text, parent);
    check->setFont(GameFont(QStringLiteral("MS Sans Serif"), 8.25));
    check->setGeometry(at.x(), at.y(), 185, 17);
    return check;
}

void SetIndex(QComboBox* combo, int index) {
    if (combo->currentIndex() != index) {
        combo->setCurrentIndex(index);
    }
}

// Starts or stops only on a change, since start() on a running QTimer restarts its interval and a
// sync would keep postponing the next tick.
void SyncTimer(QTimer* timer, bool running) {
    if (running && !timer->isActive()) {
        timer->start();
    } else if (!running && timer->isActive()) {
        timer->stop();
    }
}

// An OK-only message box with the notice's text, icon and title.
MsgResult Show(GameContext& ctx, const LobbyNotice& notice) {
    return ctx.dialogs->messageBox(notice.text, MsgButtons::Ok, notice.icon, notice.title);
}

} // namespace

// lobby_ is built on *link_, so link_ must be initialised first.
frmLobby::frmLobby(GameContext& ctx, LobbyRole role, NetworkServices& network, QWidget* parent)
    : QWidget(parent), ctx_(ctx), role_(role), network_(network), link_(network.newLink()),
      lobby_(std::make_unique<NetLobby>(ctx, role, *link_, static_cast<LobbyListener&>(*this))) {
    setObjectName(ScreenName(role == LobbyRole::Host ? ScreenId::Server : ScreenId::Client));
    // Closing the window deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    const LobbyLayout& l = role == LobbyRole::Host ? kHostLayout : kClientLayout;
    SetupScreen(*this, l.width, l.height, /*inTaskBar=*/false, QStringLiteral("Vorlund"));
    // The address used for invite codes and the open-games list, read from the extra settings
    // file.
    games_ = GamesAddress(ReadExtraSettings(PlayerFile(ctx, kExtraSettingsFile)));
    build();
    buildInvite();
}

frmLobby::~frmLobby() = default;

frmFight2* frmLobby::fight() const {
    return fight2_;
}

void frmLobby::build() {
    const bool host = role_ == LobbyRole::Host;
    const LobbyLayout& l = host ? kHostLayout : kClientLayout;
    const LabelStyle caption = Caption();

    background = MakeBackdrop(ctx_, this, 0, 0, l.width, l.height);
    LabelStyle title;
    title.pointSize = 14.25;
    title.bold = true;
    lbl[1] = MakeLabel(this, 24, 16, 0, 0, QString::fromLatin1(l.title), title);
    lblHelp = MakeLabel(this, 24, 48, 377, 121, QString::fromLatin1(l.help), caption);
    lblHelp->setWordWrap(true);

    // The address caption's lbl8 slot differs by role: 11 for the host, 13 for the client.
    lbl8[host ? 11 : 13] = MakeLabel(this, l.ipCaption.x(), l.ipCaption.y(), 0, 0,
                                     QString::fromLatin1(l.ipCaptionText), caption);
    txtIP = new QLineEdit(this);
    txtIP->setGeometry(l.ip);
    // The host's address is shown, not typed.
    txtIP->setReadOnly(host);
    // The client's box starts with a pattern to type over, not to type after.
    SelectAllOnFocus(*txtIP);
    txtPort = new QLineEdit(this);
    txtPort->setGeometry(l.port);
    txtPort->setMaxLength(5);
    if (host) {
        lbl8[14] =
            MakeLabel(this, l.portCaption.x(), l.portCaption.y(), 0, 0, QStringLiteral("Port:"), caption);
    }

    // Clickable labels, not a menu: all drawn alike, so none looks like the one a key would choose (dark red
    // is the game's highlight).
    LabelStyle menu;
    menu.pointSize = 9.75;
    menu.bold = true;
    menu.color = GameColor::Black;
    lbl3[0] = MakeLabel(this, l.back.x(), l.back.y(), 0, 0, QStringLiteral("( Return )"), menu);
    if (host) {
        lbl3[1] = MakeLabel(this, l.start.x(), l.start.y(), 0, 0, QStringLiteral("( Start )"), menu);
        // Hidden until sync() finds the lobby offering Start.
        lbl3[1]->hide();
    } else {
        lbl3[2] = MakeLabel(this, l.connect.x(), l.connect.y(), 0, 0,
                            QStringLiteral("( Connect To This Host )"), menu);
    }
    // Only the slots this role made are filled.
    for (GameLabel* label : lbl3) {
        if (label) {
            label->setCursor(Qt::PointingHandCursor);
        }
    }

    LabelStyle section = caption;
    section.bold = true;
    const int x0 = l.columnX0;
    // Puts a bold heading 40 px and three captions 16 px above a list row, in
    // lbl8[first..first+3]; for the host's own row at y 248, that is the heading at 208 and the
    // captions at 232.
    const auto row = [&](int y, const char* heading, const char* c0, const char* c1, const char* c2,
                         int first) {
        lbl8[first] = MakeLabel(this, x0, y - 40, 0, 0, QString::fromLatin1(heading), section);
        lbl8[first + 1] = MakeLabel(this, x0, y - 16, 0, 0, QString::fromLatin1(c0), caption);
        lbl8[first + 2] = MakeLabel(this, kColumnX1, y - 16, 0, 0, QString::fromLatin1(c1), caption);
        lbl8[first + 3] = MakeLabel(this, kColumnX2, y - 16, 0, 0, QString::fromLatin1(c2), caption);
    };
    row(l.ownY, "[Customize Your Chicken]", "Chicken Trainer:", host ? "Chicken Type" : "Chicken Type:",
        host ? "Chicken Rank" : "Chicken Rank:", 0);
    row(l.optionsY, "[Game Options]", "Game Type:", "Game Stage:", "# Of Snacks:", 4);
    // The opponent's row shares its column captions with the own chicken's.
    lbl8[8] = MakeLabel(this, x0, l.opponentY - 24, 0, 0, QStringLiteral("[Opponent's Chicken]"), section);

    // The player picks from the first kOwnTrainerCount trainers; the opponent's list holds them
    // all, so it can show any trainer the peer reports.
    Combo7 = MakeCombo(this, x0, l.ownY, ListOf(std::span(kLobbyTrainerList).first(kOwnTrainerCount)));
    Combo5 = MakeCombo(this, kColumnX1, l.ownY, ListOf(kLobbyTypeList));
    Combo8 = MakeCombo(this, kColumnX2, l.ownY, ListOf(kLobbyRankList));
    Combo1 = MakeCombo(this, x0, l.optionsY, ListOf(kLobbyGameTypeList));
    Combo4 = MakeCombo(this, kColumnX1, l.optionsY, ListOf(kLobbyStageList));
    Combo3 = MakeCombo(this, kColumnX2, l.optionsY, Numbers(kLobbySnackCount));
    Combo9 = MakeCombo(this, x0, l.opponentY, ListOf(kLobbyTrainerList));
    Combo6 = MakeCombo(this, kColumnX1, l.opponentY, ListOf(kLobbyTypeList));
    Combo2 = MakeCombo(this, kColumnX2, l.opponentY, ListOf(kLobbyRankList));
    // The opponent's row is display only; sync() fills it.
    for (QComboBox* combo : {Combo9, Combo6, Combo2}) {
        combo->setEnabled(false);
    }

    Check[0] = MakeCheck(this, l.taunts, QStringLiteral("&Use Only Default Taunts"));
    Check1[0] = MakeCheck(this, l.approve, QStringLiteral("I &Approve The Settings"));
    Check1[1] = MakeCheck(this, l.theyApprove, QStringLiteral("They Approve The Settings"));
    // Set only by sync() from the peer's approval.
    Check1[1]->setEnabled(false);

    lbl8[12] = MakeLabel(this, 56, l.incomingY, 0, 0, QStringLiteral("Incoming:"), caption);
    // The Send caption's slot also differs: 13 for the host, 10 for the client.
    lbl8[host ? 13 : 10] = MakeLabel(this, 80, l.chatY, 0, 0, QStringLiteral("Send:"), caption);
    txtSend = new QLineEdit(this);
    txtSend->setGeometry(120, l.chatY, 273, 17);
    txtSend->setMaxLength(Wire::kMaxChatLength);
    Command1 = new QPushButton(QStringLiteral(">"), this);
    Command1->setGeometry(376, l.chatY, 17, 17);
    Text2 = new QPlainTextEdit(this);
    Text2->setGeometry(120, l.incomingY, 273, 19);
    Text2->setReadOnly(true);
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    LabelStyle status = caption;
    status.color = GameColor::Red;
    status.bold = true;
    Label1 = MakeLabel(this, l.status.x(), l.status.y(), l.status.width(), l.status.height(),
                       QString::fromLatin1(l.waiting), status);

    // Each tick goes to the lobby; sync() decides which timers run.
    tmrLag = new QTimer(this);
    tmrLag->setInterval(kLobbyLagMs);
    tmrPing = new QTimer(this);
    tmrPing->setInterval(kPingMs);
    tmrFight = new QTimer(this);
    tmrFight->setInterval(kCountdownMs);
    tmrStall = new QTimer(this);
    tmrStall->setInterval(kStallTickMs);
    connect(tmrLag, &QTimer::timeout, this, [this] { lobby_->lagTimerFired(); });
    connect(tmrFight, &QTimer::timeout, this, [this] { lobby_->countdownTick(); });
    connect(tmrStall, &QTimer::timeout, this, [this] { lobby_->stallTick(); });
    connect(tmrPing, &QTimer::timeout, this, [this] { lobby_->pingFired(); });

    // Changes made by sync() itself are ignored, so the lobby's own values are not sent back to
    // it.
    const auto onIndex = [this](QComboBox* combo, bool (NetLobby::*set)(int)) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, set](int index) {
            if (syncing_) {
                return;
            }
            (lobby_.get()->*set)(index);
            sync();
        });
    };
    onIndex(Combo7, &NetLobby::setOwnTrainer);
    onIndex(Combo5, &NetLobby::setOwnType);
    onIndex(Combo8, &NetLobby::setOwnRank);
    onIndex(Combo1, &NetLobby::setGameType);
    onIndex(Combo4, &NetLobby::setStage);
    onIndex(Combo3, &NetLobby::setSnacks);
    // clicked fires only for the user, not for setChecked in sync(), so the checks need no
    // syncing_ guard.
    connect(Check[0], &QCheckBox::clicked, this, [this](bool on) {
        lobby_->setDefaultTauntsOnly(on);
        sync();
    });
    connect(Check1[0], &QCheckBox::clicked, this, [this](bool on) {
        lobby_->setApproval(on);
        sync();
    });
    connect(lbl3[0], &GameLabel::clicked, this, [this] { lobby_->returnClicked(); });
    if (host) {
        connect(lbl3[1], &GameLabel::clicked, this, [this] { lobby_->start(); });
        // Enter in the address box starts the match only when Start is there to press.
        connect(txtIP, &QLineEdit::returnPressed, this, [this] { lobby_->start(); });
        // Listens again once the port is typed (Enter or leaving the box), never on a half-typed number.
        connect(txtPort, &QLineEdit::editingFinished, this, [this] {
            // Nothing happens if the port text is unchanged.
            if (txtPort->text() != lobby_->portText()) {
                lobby_->portChanged(txtPort->text());
                // A refused port gives way to the one the lobby still waits on.
                txtPort->setText(lobby_->portText());
            }
        });
    } else {
        // The client connects with whatever is typed in both boxes.
        const auto connectNow = [this] { lobby_->connectToHost(txtIP->text(), txtPort->text()); };
        connect(lbl3[2], &GameLabel::clicked, this, connectNow);
        connect(txtIP, &QLineEdit::returnPressed, this, connectNow);
    }
    connect(Command1, &QPushButton::clicked, this, [this] { sendChat(); });
    connect(txtSend, &QLineEdit::returnPressed, this, [this] { sendChat(); });
    // Escape is "( Return )" wherever that is offered.
    LeaveOnEscape(*this, [this] {
        // Returns false when no "( Return )" is shown, and true after acting.
        if (!lobby_->returnVisible()) {
            return false;
        }
        lobby_->returnClicked();
        return true;
    });
}

bool frmLobby::load(const QString& port, const QString& address) {
    // A failed open returns false at once.
    if (!lobby_->open(port, address)) {
        return false;
    }
    // The boxes show the address and port the lobby actually opened with.
    txtIP->setText(lobby_->address());
    txtPort->setText(lobby_->portText());
    sync();
    if (invite_) {
        // The host offers its invite with its own trainer, type and rank; the client fetches the
        // open games now and then every 15 s.
        invite_->offer(Combo7->currentText(), Combo5->currentText(), Combo8->currentText().toInt());
    } else {
        listGames();
        tmrGames->start();
    }
    // Does nothing for the client, which has no invite.
    syncInvite();
    return true;
}

void frmLobby::buildInvite() {
    const LabelStyle caption = Caption();
    lblCode = MakeLabel(this, 24, 132, 0, 0, QStringLiteral("Invite Code:"), caption);
    txtCode = new QLineEdit(this);
    // The host shows its code read-only, with the public box and a reach line; the client gets a
    // box to type a code.
    if (role_ == LobbyRole::Host) {
        txtCode->setGeometry(144, 128, 121, 21);
        txtCode->setReadOnly(true);
        chkPublic = MakeCheck(this, QPoint(272, 130), QStringLiteral("&List It For Everyone"));
        chkPublic->resize(137, 17);
        lblReach = MakeLabel(this, 24, 152, 377, 17, QString(), caption);
        invite_ = std::make_unique<LobbyInvite>(ctx_, *link_, games_);
        // The invite reports its changes here, and syncInvite copies them into the controls.
        invite_->changed = [this] { syncInvite(); };
        // toggled would also fire from setChecked, but syncInvite blocks the box's signals while
        // it sets it.
        connect(chkPublic, &QCheckBox::toggled, this, [this](bool on) { invite_->setPublic(on); });
        return;
    }
    txtCode->setGeometry(104, 128, 81, 21);
    txtCode->setMaxLength(12);
    txtCode->setPlaceholderText(QStringLiteral("ABCD-EFGH"));
    LabelStyle menu;
    menu.pointSize = 9.75;
    menu.bold = true;
    menu.color = GameColor::Black;
    lblJoin = MakeLabel(this, 192, 130, 0, 0, QStringLiteral("( Join By Code )"), menu);
    lblJoin->setCursor(Qt::PointingHandCursor);
    MakeLabel(this, 24, 150, 0, 0, QStringLiteral("Open Games:"), caption);
    cboGames = new QComboBox(this);
    cboGames->setFont(GameFont(QStringLiteral("MS Sans Serif"), 8.25));
    cboGames->setGeometry(104, 146, 297, 21);
    // Choosing a listed game puts its code in the box; joining stays one key or click away.
    connect(cboGames, &QComboBox::activated, this, [this](int index) {
        // listed_ holds the games in the same order as the list's entries, so an index picks its
        // code.
        if (index >= 0 && index < int(listed_.size())) {
            txtCode->setText(listed_[std::size_t(index)].code);
        }
    });
    // Going to the list asks for it again, so it shows the games open now.
    cboGames->installEventFilter(this);
    // Joins using the games address and the typed code.
    const auto joinNow = [this] { lobby_->connectByCode(games_, txtCode->text()); };
    connect(lblJoin, &GameLabel::clicked, this, joinNow);
    connect(txtCode, &QLineEdit::returnPressed, this, joinNow);
    tmrGames = new QTimer(this);
    tmrGames->setInterval(kGamesListMs);
    connect(tmrGames, &QTimer::timeout, this, [this] {
        // No refresh once connected, or while the dropdown is open, so the entries don't change
        // under the user.
        if (!lobby_->connected() && !cboGames->view()->isVisible()) {
            listGames();
        }
    });
}

bool frmLobby::eventFilter(QObject* watched, QEvent* event) {
    // Entering the list refreshes it while not connected; the event always goes on.
    if (watched == cboGames && event->type() == QEvent::FocusIn && !lobby_->connected()) {
        listGames();
    }
    return QWidget::eventFilter(watched, event);
}

void frmLobby::listGames() {
    network_.listOpenGames(
        games_, this, [this](const std::vector<PublicGame>& games, const QString& problem) {
            // listed_ and the entries are replaced together so their indexes stay matched.
            listed_ = games;
            cboGames->clear();
            for (const PublicGame& game : games) {
                cboGames->addItem(DescribeGame(game));
            }
            // With no entry chosen, the placeholder shows: the problem if any, else "none listed",
            // else a prompt.
            cboGames->setCurrentIndex(-1);
            cboGames->setPlaceholderText(!problem.isEmpty() ? problem
                                         : games.empty()    ? QStringLiteral("No open games are listed now.")
                                                            : QStringLiteral("Choose an open game . . ."));
        });
}

void frmLobby::syncInvite() {
    // Only the host has an invite.
    if (!invite_) {
        return;
    }
    txtCode->setText(invite_->code());
    lblReach->setText(invite_->reach());
    // Blocks toggled so setting the box does not call setPublic back.
    const QSignalBlocker quiet(chkPublic);
    chkPublic->setChecked(invite_->isPublic());
}

void frmLobby::sendChat() {
    // Enter in the send box is ignored while the ">" button is disabled.
    if (!Command1->isEnabled()) {
        return;
    }
    // The typed text is kept unless the lobby reports it sent.
    if (lobby_->sendChat(txtSend->text()) == NetLobby::ChatResult::Sent) {
        txtSend->clear();
    }
    sync();
}

void frmLobby::sync() {
    // Once the lobby is closed, the controls are left as they are.
    if (lobby_->phase() == LobbyPhase::Closed) {
        return;
    }
    const NetLobby& m = *lobby_;
    const bool host = role_ == LobbyRole::Host;
    // Guards the list handlers while the lobby's values are written in.
    syncing_ = true;
    SetIndex(Combo7, m.ownTrainer());
    SetIndex(Combo5, m.ownType());
    SetIndex(Combo8, m.ownRank());
    SetIndex(Combo1, m.gameType());
    SetIndex(Combo4, m.stage());
    SetIndex(Combo3, m.snacks());
    SetIndex(Combo9, m.opponentTrainer());
    SetIndex(Combo6, m.opponentType());
    SetIndex(Combo2, m.opponentRank());
    Check[0]->setChecked(m.defaultTauntsOnly());
    Check1[0]->setChecked(m.approvedByMe());
    Check1[1]->setChecked(m.approvedByThem());
    syncing_ = false;

    const bool enabled = m.controlsEnabled();
    // Own choices, approval and chat follow the lobby's controlsEnabled; game options are also
    // limited to the host.
    for (QWidget* w : std::initializer_list<QWidget*>{Combo7, Combo8, Combo5, Check1[0], Command1}) {
        w->setEnabled(enabled);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Combo1, Combo4, Combo3, Check[0]}) {
        w->setEnabled(host && enabled);
    }
    if (host) {
        lbl3[1]->setVisible(m.startVisible());
    }
    lbl3[0]->setVisible(m.returnVisible());
    SetCaption(Label1, m.status());
    // Replaced only on a change, so an unchanged log keeps its scroll position.
    if (Text2->toPlainText() != m.incoming()) {
        Text2->setPlainText(m.incoming());
    }
    SyncTimer(tmrLag, m.lagTimerRunning());
    SyncTimer(tmrPing, m.pingRunning());
    SyncTimer(tmrFight, m.countdownRunning());
    SyncTimer(tmrStall, m.stallTimerRunning());
}

void frmLobby::lobbyChanged() {
    sync();
}

void frmLobby::notice(const LobbyNotice& n) {
    Show(ctx_, n);
}

void frmLobby::lobbyClosed(const std::optional<LobbyNotice>& n) {
    // Timers stop first, so none ticks into a closed lobby while the notice is up.
    for (QTimer* timer : {tmrLag, tmrPing, tmrFight, tmrStall}) {
        timer->stop();
    }
    if (n) {
        Show(ctx_, *n);
    }
    // A running fight screen is closed with the lobby.
    if (fight2_ && fight2_->screen()) {
        fight2_->screen()->close();
    }
    closeScreen();
}

void frmLobby::closeScreen() {
    // Forgotten at once, so a fresh lobby or the title's focus never finds this one.
    const ScreenId id = role_ == LobbyRole::Host ? ScreenId::Server : ScreenId::Client;
    // Only this lobby's own registration is closed; otherwise close() deletes it through
    // WA_DeleteOnClose.
    if (ctx_.navigator && ctx_.navigator->find(id) == this) {
        ctx_.navigator->close(id);
    } else {
        close();
    }
}

void frmLobby::fightStarted() {
    // Made hidden at once, so its timers run from the fight's start; the countdown's end shows it.
    fight2_ = frmFight2::create(ctx_, lobby_->fight(), *lobby_->netFight());
    // Called when the networked fight's end timer fires.
    fight2_->onFightOver = [this] {
        // Everything the fresh lobby needs is taken before this one goes.
        GameContext& ctx = ctx_;
        const LobbyRole role = role_;
        const QString port = lobby_->portText();
        const QString address = lobby_->address();
        frmFight* screen = fight2_->screen();
        // The fight's timers stop before its lobby closes.
        screen->stopAllTimers();
        lobby_->closeAfterFight();
        for (QTimer* timer : {tmrLag, tmrPing, tmrFight, tmrStall}) {
            timer->stop();
        }
        closeScreen();
        PlayTrack(ctx, Music::Menu);
        screen->close();
        // A fresh lobby of the same role reopens on the same port and address.
        OpenLobby(ctx, role, port, address);
    };
}

void frmLobby::lagWarning() {
    // Warnings outside a fight are dropped.
    if (fight2_) {
        fight2_->lagWarning();
    }
}

void frmLobby::openFight() {
    if (!fight2_) {
        return;
    }
    // Guarded, so a screen destroyed before the queued call runs is not shown.
    QPointer<frmFight> screen = fight2_->screen();
    // ctx is copied out, since the lambda must not rely on this lobby still existing.
    GameContext* ctx = &ctx_;
    // Shown from the event loop, not from inside the countdown's timer: the lobby may close under it.
    QTimer::singleShot(0, [ctx, screen] {
        if (screen) {
            ctx->dialogs->showModal(*screen);
        }
    });
}

void OpenLobby(GameContext& ctx, LobbyRole role, const QString& port, const QString& address) {
    const ScreenId id = role == LobbyRole::Host ? ScreenId::Server : ScreenId::Client;
    // An open lobby of that role is raised instead of a second one being made.
    if (ctx.navigator && ctx.navigator->isLoaded(id)) {
        QWidget* open = ctx.navigator->find(id);
        open->raise();
        open->activateWindow();
        return;
    }
    // ctx.network may be unset, or may give no services; either way the lobby cannot open.
    NetworkServices* network = ctx.network ? ctx.network() : nullptr;
    if (!network) {
        ctx.dialogs->messageBox(kNoNetworkMessage, MsgButtons::Ok, MsgIcon::Exclamation,
                                QStringLiteral("Vorlund"));
        return;
    }
    // Registered before load, so a lobby that fails to load is dropped from the navigator as it
    // goes.
    QPointer<frmLobby> lobby = new frmLobby(ctx, role, *network);
    if (ctx.navigator) {
        ctx.navigator->add(id, lobby);
    }
    if (!lobby->load(port, address)) {
        // It has said why; it goes at once.
        delete lobby.data();
        return;
    }
    lobby->show();
    // Shown without a modal loop, so OpenLobby returns at once.
    MakeNotTopmost(*lobby);
}

void ShowServer(GameContext& ctx) {
    // Opens or raises the host's lobby.
    OpenLobby(ctx, LobbyRole::Host);
}

void ShowClient(GameContext& ctx) {
    // Opens or raises the client's lobby.
    OpenLobby(ctx, LobbyRole::Client);
}
