/*
 * Builds a fixed-size tool window with three drop-down lists for trainer, chicken type and rank.
 * Each change runs compute(), which maps the entries to a trainer picture, a type number and a
 * rank, asks StatsFor and writes four result lines. A link label toggles a side panel that widens
 * the window and runs an OddsCalculator for the same choice. While the panel is open, a 100 ms
 * timer copies the tally into its rows and a 2 s single-shot timer ends the count. Closing the
 * panel or the window stops both timers and drops the calculator.
 */
#include "screens/tools/frm_calculator.h"

#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/core/stats.h"
#include "rules/core/tables.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QTimer>

#include <algorithm>

namespace {
// Width and height of the window without the odds panel; showOdds widens it to 371 + 200 = 571.
constexpr int kWidth = 371;
constexpr int kHeight = 190;
constexpr int kOddsPanelWidth = 200;
// The two captions of the odds link, swapped by showOdds.
const QString kOddsClosed = QStringLiteral("Win odds >>");
const QString kOddsOpen = QStringLiteral("<< Win odds");
const QColor kWorking{128, 128, 128}; // odds still converging

// The trainer list puts Myst before Nina and ends with the custom trainer.
constexpr std::array<int, 9> kTrainerEntries{Pic::Frank, Pic::Marlee, Pic::Jo,   Pic::Kan,   Pic::Ryu,
                                             Pic::Paula, Pic::Myst,   Pic::Nina, Pic::Custom};
// Entry 10 is rank 20, not 11; rankAt maps list positions through this table.
constexpr std::array<int, 11> kRankEntries{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20};

// Custom is named here directly and never looked up with TrainerByPic.
QString trainerEntryName(int pic) {
    if (pic == Pic::Custom) {
        return QStringLiteral("Custom");
    }
    return QString::fromLatin1(TrainerByPic(pic)->name);
}

QComboBox* makeList(QWidget* parent, int x, const QStringList& entries) {
    auto* list = new QComboBox(parent);
    list->setEditable(false);
    list->addItems(entries);
    list->setGeometry(x, 24, 105, 21);
    list->setFont(GameFont(QStringLiteral("MS Sans Serif"), 8.25));
    return list;
}
} // namespace

// at() throws std::out_of_range for an entry outside 0..8, including the -1 of a list with no
// selection.
int frmCalculator::trainerPicAt(int entry) {
    return kTrainerEntries.at(static_cast<std::size_t>(entry));
}

int frmCalculator::rankAt(int entry) {
    return kRankEntries.at(static_cast<std::size_t>(entry));
}

frmCalculator::frmCalculator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCalculator"));
    // A small tool window: title bar with a close button only, fixed size.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Vorlund Stat Calculator"));
    // 377 x 219 with the frame and title bar around it.
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, GameColor::White);
    setPalette(p);

    LabelStyle caption;
    caption.family = QStringLiteral("MS Sans Serif");
    caption.pointSize = 8.25;
    lbl8[32] = MakeLabel(this, 8, 8, 0, 0, QStringLiteral("Chicken Trainer:"), caption);
    lbl8[4] = MakeLabel(this, 136, 8, 0, 0, QStringLiteral("Chicken Type"), caption);
    lbl8[7] = MakeLabel(this, 264, 8, 0, 0, QStringLiteral("Chicken Rank"), caption);

    QStringList trainers;
    for (int pic : kTrainerEntries) {
        trainers << trainerEntryName(pic);
    }
    QStringList types;
    // Types are listed in kChickenTypes order; compute and choice add 1, so entry 0 is type 1.
    for (const ChickenTypeInfo& type : kChickenTypes) {
        types << QString::fromLatin1(type.listName);
    }
    QStringList ranks;
    for (int rank : kRankEntries) {
        ranks << QString::number(rank);
    }
    Combo7 = makeList(this, 8, trainers);
    Combo5 = makeList(this, 136, types);
    Combo8 = makeList(this, 264, ranks);

    LabelStyle result;
    result.pointSize = 9.75;
    result.bold = true;
    for (int i = 0; i < 4; ++i) {
        lbl8[i] = MakeLabel(this, 16, 56 + 16 * i, 0, 0, QString(), result);
    }

    LabelStyle help = caption;
    help.alignment = Qt::AlignLeft | Qt::AlignTop;
    lbl8[5] = MakeLabel(
        this, 200, 64, 167, 48,
        QStringLiteral(
            "Choose your trainer, chicken type, and rank.  Your chicken stats will appear to the left."),
        help);
    lbl8[5]->setWordWrap(true);
    lbl8[6] =
        MakeLabel(this, 16, 144, 335, 72,
                  QStringLiteral("Use this calculator to easily determine the stats that a particular "
                                 "chicken will have with a trainer.  This is useful in determining what "
                                 "combination is best depending on what stat you are trying to max."),
                  help);
    lbl8[6]->setWordWrap(true);

    // The panel's labels and timers must exist before anything can call showOdds or startOdds.
    makeOddsPanel();
    for (QComboBox* list : {Combo7, Combo5, Combo8}) {
        // Set before connecting, so this does not trigger compute; the one explicit call below
        // fills the results.
        list->setCurrentIndex(0);
        connect(list, &QComboBox::currentIndexChanged, this, &frmCalculator::compute);
    }
    compute();
    // Left with the keyboard as with the close button.
    LeaveOnEscape(*this);
    // Up and Down change a list; Left and Right go from list to list, and Right past the rank opens the
    // odds (Left from the trainer list closes them), so a pad reaches everything.
    InstallKeyPreview(*this, [this](int vk, Qt::KeyboardModifiers) {
        if (vk != Vk::Left && vk != Vk::Right) {
            return false;
        }
        const std::array<QComboBox*, 3> lists{Combo7, Combo5, Combo8};
        const auto at = std::find(lists.begin(), lists.end(), focusWidget());
        // With focus outside the lists, index is -1: Right then focuses the trainer list (index +
        // 1 = 0) and Left closes the odds. From the rank list (index 2), Right opens them.
        const int index = at == lists.end() ? -1 : int(at - lists.begin());
        if (vk == Vk::Right) {
            if (index == 2) {
                showOdds(true);
            } else {
                lists[size_t(index + 1)]->setFocus();
            }
        } else if (index <= 0) {
            showOdds(false);
        } else {
            lists[size_t(index - 1)]->setFocus();
        }
        return true;
    });
}

void frmCalculator::compute() {
    const int trainer = Combo7->currentIndex();
    const int type = Combo5->currentIndex();
    const int rank = Combo8->currentIndex();
    // A list with no selection reports -1; then nothing is computed.
    if (trainer < 0 || type < 0 || rank < 0) {
        return;
    }
    // Example: entries 0, 0 and 10 give trainer picture Pic::Frank, type 1 and rank 20.
    const ChickenStats stats = StatsFor(trainerPicAt(trainer), type + 1, rankAt(rank));
    SetCaption(lbl8[0], QStringLiteral("Power   ") + QString::number(stats.power));
    SetCaption(lbl8[1], QStringLiteral("Defense   ") + QString::number(stats.defense));
    SetCaption(lbl8[2], QStringLiteral("Speed   ") + QString::number(stats.speed));
    SetCaption(lbl8[3], QStringLiteral("Health   ") + QString::number(stats.health));
    // The odds follow the choice only while their panel is open; while it is closed, nothing runs.
    if (oddsShown_) {
        startOdds();
    }
}

void frmCalculator::makeOddsPanel() {
    LabelStyle link;
    link.family = QStringLiteral("MS Sans Serif");
    link.pointSize = 8.25;
    // In the free corner between the two help texts.
    lblOdds = MakeLabel(this, 280, 120, 0, 0, kOddsClosed, link);
    QFont underlined = lblOdds->font();
    underlined.setUnderline(true);
    lblOdds->setFont(underlined);
    lblOdds->setCursor(Qt::PointingHandCursor);
    lblOdds->setToolTip(
        QStringLiteral("The chance to win each tournament, and an arcade fight of the same rank"));
    connect(lblOdds, &GameLabel::clicked, this, [this] { showOdds(!oddsShown_); });

    // The panel starts at x 379, just right of the divider drawn at x 371, the closed window's
    // edge.
    const int left = kWidth + 8;
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::VLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(kWidth, 8, 2, kHeight - 16);
    rule->setObjectName(QStringLiteral("oddsRule"));

    LabelStyle name = link;
    LabelStyle value;
    value.pointSize = 9.75;
    value.bold = true;
    value.alignment = Qt::AlignRight | Qt::AlignTop;
    for (int fight = 0; fight < kOddsFightCount; ++fight) {
        // The arcade row gets its own caption; the other rows take the stage name at the same
        // index.
        const QString caption = fight == kOddsArcadeFight ? QStringLiteral("Arcade, same rank")
                                                          : QString::fromLatin1(kStageNames.at(fight));
        lblOddsName[fight] = MakeLabel(this, left, 8 + 16 * fight, 0, 0, caption, name);
        // Values sit 88 px right of their names in 100 px right-aligned boxes, one pixel higher.
        lblOddsValue[fight] =
            MakeLabel(this, left + 88, 7 + 16 * fight, kOddsPanelWidth - 100, 16, QString(), value);
    }
    LabelStyle note = link;
    note.color = kWorking;
    lblOddsNote = MakeLabel(this, left, 154, kOddsPanelWidth - 12, 32,
                            QStringLiteral("both sides fight as the computer does"), note);
    lblOddsNote->setWordWrap(true);
    lblOddsNote->setToolTip(QStringLiteral("Full health, 3 snacks, attack = rank, armor = rank / 3; "
                                           "the opponents are drawn as the tournaments draw them."));

    // The poll copies the tally into the panel every kPollMs; the single-shot limit ends the count
    // after kTimeLimitMs.
    oddsPoll_ = new QTimer(this);
    oddsPoll_->setInterval(kPollMs);
    connect(oddsPoll_, &QTimer::timeout, this, &frmCalculator::showTally);
    oddsLimit_ = new QTimer(this);
    oddsLimit_->setSingleShot(true);
    oddsLimit_->setInterval(kTimeLimitMs);
    connect(oddsLimit_, &QTimer::timeout, this, [this] {
        // Out of time: what is counted so far stands (stopped, the pool counts as finished).
        if (odds_) {
            odds_->stop();
        }
        showTally();
    });
}

OddsChoice frmCalculator::choice() const {
    return {trainerPicAt(Combo7->currentIndex()), Combo5->currentIndex() + 1, rankAt(Combo8->currentIndex())};
}

void frmCalculator::showOdds(bool shown) {
    oddsShown_ = shown;
    SetCaption(lblOdds, shown ? kOddsOpen : kOddsClosed);
    // The window has a fixed size, so opening and closing the panel resizes it to 571 or 371 wide.
    setFixedSize(shown ? kWidth + kOddsPanelWidth : kWidth, kHeight);
    if (shown) {
        startOdds();
        return;
    }
    oddsPoll_->stop();
    oddsLimit_->stop();
    oddsFinal_ = false;
    odds_.reset();
}

void frmCalculator::startOdds() {
    // The calculator is kept across choices and created only on first use.
    if (!odds_) {
        odds_ = std::make_unique<OddsCalculator>();
    }
    oddsFinal_ = false;
    // The old choice's numbers go at once; the new ones fill in as batches finish.
    for (GameLabel* value : lblOddsValue) {
        value->setTextColor(kWorking);
        value->setText(QStringLiteral("..."));
    }
    const OddsChoice chosen = choice();
    // The seed comes from the choice alone, so the same choice starts from the same seed.
    odds_->start(chosen, OddsSeedFor(chosen));
    oddsPoll_->start();
    // Starting a running QTimer restarts its interval, so each new choice gets the full time
    // limit.
    oddsLimit_->start();
}

void frmCalculator::showTally() {
    if (!odds_) {
        return;
    }
    const bool done = odds_->finished();
    const OddsCalculator::Tally tally = odds_->tally();
    for (int fight = 0; fight < kOddsFightCount; ++fight) {
        const OddsEstimate& estimate = tally[fight];
        GameLabel* value = lblOddsValue[fight];
        // Rows with no fights counted yet keep their grey placeholder.
        if (estimate.fights == 0) {
            continue;
        }
        // A row turns black once it has settled or the whole count is finished.
        value->setTextColor(estimate.settled || done ? GameColor::Black : kWorking);
        // Example: a chance of 0.4567 and a margin of 0.0123 read "45.7 % ± 1.2".
        value->setText(QString::number(100 * estimate.chance(), 'f', 1) + QStringLiteral(" % \u00B1 ") +
                       QString::number(100 * estimate.margin(), 'f', 1));
    }
    if (done) {
        oddsPoll_->stop();
        oddsLimit_->stop();
        // oddsDone() reports true from here until the next startOdds or showOdds(false).
        oddsFinal_ = true;
    }
}

void frmCalculator::closeEvent(QCloseEvent* event) {
    // No thread outlives the window.
    showOdds(false);
    QWidget::closeEvent(event);
}

void ShowCalculator(GameContext& ctx) {
    // The window lives on the stack, so it is destroyed when this function returns after
    // showModal.
    frmCalculator calculator;
    CenterOnScreen(calculator);
    ctx.dialogs->showModal(calculator);
}
