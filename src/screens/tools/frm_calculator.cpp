#include "screens/tools/frm_calculator.h"

#include "platform/dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/core/stats.h"
#include "rules/core/tables.h"

#include <QComboBox>

namespace {
// The trainer list puts Myst before Nina and ends with the custom trainer.
constexpr std::array<int, 9> kTrainerEntries{Pic::Frank, Pic::Marlee, Pic::Jo,   Pic::Kan,   Pic::Ryu,
                                             Pic::Paula, Pic::Myst,   Pic::Nina, Pic::Custom};
constexpr std::array<int, 11> kRankEntries{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20};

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
    setFixedSize(371, 190);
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

    for (QComboBox* list : {Combo7, Combo5, Combo8}) {
        list->setCurrentIndex(0);
        connect(list, &QComboBox::currentIndexChanged, this, &frmCalculator::compute);
    }
    compute();
    // Left with the keyboard as with the close button.
    LeaveOnEscape(*this);
}

void frmCalculator::compute() {
    const int trainer = Combo7->currentIndex();
    const int type = Combo5->currentIndex();
    const int rank = Combo8->currentIndex();
    if (trainer < 0 || type < 0 || rank < 0) {
        return;
    }
    const ChickenStats stats = StatsFor(trainerPicAt(trainer), type + 1, rankAt(rank));
    SetCaption(lbl8[0], QStringLiteral("Power   ") + QString::number(stats.power));
    SetCaption(lbl8[1], QStringLiteral("Defense   ") + QString::number(stats.defense));
    SetCaption(lbl8[2], QStringLiteral("Speed   ") + QString::number(stats.speed));
    SetCaption(lbl8[3], QStringLiteral("Health   ") + QString::number(stats.health));
}

void ShowCalculator(GameContext& ctx) {
    frmCalculator calculator;
    CenterOnScreen(calculator);
    ctx.dialogs->showModal(calculator);
}
