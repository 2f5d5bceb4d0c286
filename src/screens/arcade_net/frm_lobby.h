#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

#include "rules/arcade_net/invite.h"
#include "rules/arcade_net/lobby_invite.h"
#include "rules/arcade_net/net_lobby.h"

struct GameContext;
class GameLabel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class frmFight2;

// A two-player lobby over the title, not modal: the host's frmServer or the client's frmClient. The
// widgets show the lobby rules' model and pass every action to them.
class frmLobby : public QWidget, private LobbyListener {
    Q_OBJECT
public:
    frmLobby(GameContext& ctx, LobbyRole role, NetworkServices& network, QWidget* parent = nullptr);
    ~frmLobby() override;

    // Loads the lobby: the host listens on `port`; the client shows `address` and `port`. False when the
    // host could not listen (the message has been shown and the screen closes).
    bool load(const QString& port, const QString& address);

    NetLobby& lobby() { return *lobby_; }
    frmFight2* fight() const;

    // Controls, by their names.
    QLabel* background = nullptr;
    std::array<GameLabel*, 2> lbl{}; // lbl(1): the title
    GameLabel* lblHelp = nullptr;
    std::array<GameLabel*, 15> lbl8{}; // captions
    QLineEdit* txtIP = nullptr;
    QLineEdit* txtPort = nullptr;
    QComboBox* Combo1 = nullptr;        // game type
    QComboBox* Combo2 = nullptr;        // opponent's rank
    QComboBox* Combo3 = nullptr;        // snacks
    QComboBox* Combo4 = nullptr;        // stage
    QComboBox* Combo5 = nullptr;        // own type
    QComboBox* Combo6 = nullptr;        // opponent's type
    QComboBox* Combo7 = nullptr;        // own trainer
    QComboBox* Combo8 = nullptr;        // own rank
    QComboBox* Combo9 = nullptr;        // opponent's trainer
    std::array<QCheckBox*, 1> Check{};  // "Use Only Default Taunts"
    std::array<QCheckBox*, 2> Check1{}; // own approval, theirs
    std::array<GameLabel*, 3> lbl3{};   // 0 Return, 1 Start (host), 2 Connect (client)
    QLineEdit* txtSend = nullptr;
    QPushButton* Command1 = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    GameLabel* Label1 = nullptr;
    QTimer* tmrLag = nullptr;
    QTimer* tmrPing = nullptr;
    QTimer* tmrFight = nullptr;
    QTimer* tmrStall = nullptr;
    // Two players anywhere: the host's invite code and its reach; the client's code box and open games.
    GameLabel* lblCode = nullptr; // "Invite Code:"
    QLineEdit* txtCode = nullptr;
    QCheckBox* chkPublic = nullptr; // host: listed for everyone, or by invitation only
    GameLabel* lblReach = nullptr;  // host
    GameLabel* lblJoin = nullptr;   // client: "( Join By Code )"
    QComboBox* cboGames = nullptr;  // client: the public games
    QTimer* tmrGames = nullptr;     // client: the list asked again while waiting

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildInvite();
    void syncInvite();
    void listGames();
    void lobbyChanged() override;
    void notice(const LobbyNotice& notice) override;
    void lobbyClosed(const std::optional<LobbyNotice>& notice) override;
    void fightStarted() override;
    void lagWarning() override;
    void openFight() override;

    void build();
    void sync();
    void sendChat();
    void closeScreen();

    GameContext& ctx_;
    LobbyRole role_;
    NetworkServices& network_;
    std::unique_ptr<WireLink> link_;
    std::unique_ptr<NetLobby> lobby_;
    CoordinatorAddress games_;
    std::unique_ptr<LobbyInvite> invite_;
    std::vector<PublicGame> listed_;
    QPointer<frmFight2> fight2_;
    bool syncing_ = false;
};

// Opens a lobby of `role` over the title: the host listening on `port`, the client showing `address`.
void OpenLobby(GameContext& ctx, LobbyRole role, const QString& port = QStringLiteral("8000"),
               const QString& address = QStringLiteral("000.000.000.000"));
// The mode menu's "Host A Game" and "Connect To A Game".
void ShowServer(GameContext& ctx);
void ShowClient(GameContext& ctx);
