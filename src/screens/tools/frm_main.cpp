/*
 * Map editor screen: frmMain draws one page of the editor's map into an off-screen image, and
 * EditorCanvas paints that image and turns mouse presses and left drags into pixel positions. Left
 * presses and drags go to PaintEditorCell, which reports the one cell to redraw. Right presses go
 * to PickEditorTile, which picks the tile the scroll bar then shows. The four arrow pictures
 * switch the page column or row, and the buttons load, save, switch or fill the map; page changes
 * end in drawCell or drawPage before the canvas is updated.
 */
#include "screens/tools/frm_main.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include "platform/dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/core/picture_library.h"
#include "rules/world/map_tables.h"
#include "rules/world/map_view.h"
#include "screens/kit/navigator.h"

namespace {
// Side of one cell in pixels, both on the page image and for the marked empty cell.
constexpr int kCell = 36;

// A tile without a picture: a dark cell crossed in red, so it is seen and can be painted over.
QImage markedEmptyCell() {
    QImage cell(kCell, kCell, QImage::Format_RGB32);
    cell.fill(QColor(32, 32, 32));
    QPainter p(&cell);
    p.setPen(QPen(QColor(200, 0, 0), 2));
    p.drawLine(4, 4, kCell - 5, kCell - 5);
    p.drawLine(kCell - 5, 4, 4, kCell - 5);
    return cell;
}

// Buttons take no focus, so clicking one does not take keyboard focus from the screen.
QPushButton* makeButton(QWidget* parent, int x, int y, int w, int h, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(x, y, w, h);
    button->setFont(GameFont(QStringLiteral("MS Sans Serif"), 8.25));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

// page_ refers to frmMain's own image, so whatever drawCell paints into it is shown at the next
// update without copying; that image must stay alive while the canvas paints.
EditorCanvas::EditorCanvas(QWidget* parent, const QImage& page) : QWidget(parent), page_(page) {
    setObjectName(QStringLiteral("main"));
    setToolTip(QStringLiteral("The map!"));
    // The paint event covers the whole widget with the page, which has the canvas's size, so Qt
    // need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void EditorCanvas::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, page_);
}

void EditorCanvas::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        emit leftAt(at.x(), at.y());
    } else if (event->button() == Qt::RightButton) {
        emit rightAt(at.x(), at.y());
    }
}

// Dragging with the left button held sends each reported position to leftAt, so a drag paints the
// cells under the pointer as it moves.
void EditorCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        emit leftAt(at.x(), at.y());
    }
}

frmMain::frmMain(GameContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), renderer_(new MapRenderer(PicturesOf(ctx))) {
    setObjectName(QStringLiteral("frmMain"));
    SetupScreen(*this, 800, 600, true, QStringLiteral("Vorlund Map Editor"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, GameColor::Black);
    setPalette(pal);

    // The page image is created before the canvas, which keeps a reference to this member, and
    // filled black so nothing undefined shows before load draws it.
    page_ = QImage(MapEditor::kCanvasWidth, MapEditor::kCanvasHeight, QImage::Format_RGB32);
    page_.fill(Qt::black);
    main = new EditorCanvas(this, page_);
    main->setGeometry(40, 32, MapEditor::kCanvasWidth, MapEditor::kCanvasHeight);
    // Only the cell PaintEditorCell reports is redrawn; when it reports none, the page and canvas
    // are left as they are.
    connect(main, &EditorCanvas::leftAt, this, [this](int x, int y) {
        if (const auto cell = PaintEditorCell(editor, ctx_.state, x, y)) {
            drawCell(cell->c, cell->r);
            main->update();
        }
    });
    // Setting the scroll bar runs its valueChanged handler only when the value actually changes,
    // so the preview is also shown directly.
    connect(main, &EditorCanvas::rightAt, this, [this](int x, int y) {
        if (PickEditorTile(editor, ctx_.state, x, y)) {
            scroll->setValue(ctx_.state.EditorTile);
            showPreview(ctx_.state.EditorTile);
        }
    });

    LabelStyle caption;
    caption.color = GameColor::White;
    lblMapType = MakeLabel(this, 40, 16, 0, 0, QStringLiteral("0"), caption);
    cmdButton[3] = makeButton(this, 0, 32, 41, 57, QStringLiteral("Switch"));
    cmdButton[2] = makeButton(this, 0, 96, 41, 57, QStringLiteral("Load"));
    cmdButton[1] = makeButton(this, 0, 152, 41, 57, QStringLiteral("Save"));
    cmdButton[4] = makeButton(this, 0, 216, 41, 57, QStringLiteral("Fill"));
    connect(cmdButton[3], &QPushButton::clicked, this, &frmMain::switchMap);
    connect(cmdButton[2], &QPushButton::clicked, this, &frmMain::load);
    connect(cmdButton[1], &QPushButton::clicked, this, &frmMain::save);
    connect(cmdButton[4], &QPushButton::clicked, this, &frmMain::fill);

    imgTile = MakePicture(this, 0, 520, 36, 41);
    imgTile->setObjectName(QStringLiteral("imgTile"));
    scroll = new QScrollBar(Qt::Horizontal, this);
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setGeometry(0, 560, 41, 9);
    scroll->setRange(0, kEditorLastTile);
    // The stored tile is clamped into the bar's range and set before the handler is connected, so
    // this neither writes back into the state nor draws a preview yet.
    scroll->setValue(std::clamp<int>(ctx_.state.EditorTile, 0, kEditorLastTile));
    connect(scroll, &QScrollBar::valueChanged, this, [this](int value) {
        ctx_.state.EditorTile = static_cast<int16>(value);
        showPreview(value);
    });

    // Row k of this table becomes imgScroll[k], so the first two are the sideways arrows that
    // pageArrow treats as column changes.
    const struct {
        int x, y, w, h;
        const char* picture;
    } arrows[] = {{760, 264, 17, 81, "arrow_right"},
                  {24, 264, 17, 81, "arrow_left"},
                  {352, 10, 81, 17, "arrow_up"},
                  {352, 573, 81, 17, "arrow_down"}};
    for (std::size_t k = 0; k < imgScroll.size(); ++k) {
        const auto& a = arrows[k];
        imgScroll[k] = MakePicture(this, a.x, a.y, a.w, a.h,
                                   QPixmap::fromImage(PicturesOf(ctx).extra(QString::fromLatin1(a.picture))));
        imgScroll[k]->setObjectName(QStringLiteral("imgScroll%1").arg(k));
        // The arrows are plain pictures, so their presses are caught in eventFilter.
        imgScroll[k]->installEventFilter(this);
    }
    cmdminimize = makeButton(this, 704, 0, 25, 27, QString());
    cmdminimize->setIcon(QPixmap::fromImage(PicturesOf(ctx).extra(QStringLiteral("button_minimise"))));
    cmdquit = makeButton(this, 736, -1, 25, 27, QString());
    cmdquit->setIcon(QPixmap::fromImage(PicturesOf(ctx).extra(QStringLiteral("button_quit"))));
    connect(cmdminimize, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(cmdquit, &QPushButton::clicked, this, &QWidget::close);

    // Escape leaves as the quit button does.
    LeaveOnEscape(*this);

    // Opening: the first page of the town's map.
    load();
}

// renderer_ is a raw pointer created in the constructor and owned by this screen.
frmMain::~frmMain() {
    delete renderer_;
}

// A press on an arrow is consumed here and never reaches the picture; other events and other
// watched objects go to the default filter.
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (std::size_t k = 0; k < imgScroll.size(); ++k) {
            if (watched == imgScroll[k]) {
                pageArrow(static_cast<int>(k));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// An error is reported, but the page is drawn anyway from whatever the editor holds after the
// attempt.
void frmMain::load() {
    const QString error = LoadEditorMap(editor, GameFolders(ctx_));
    if (!error.isEmpty()) {
        ctx_.dialogs->messageBox(error, MsgButtons::Ok, MsgIcon::Error);
    }
    drawPage();
}

void frmMain::save() {
    const QString error = SaveEditorMap(editor, GameFolders(ctx_));
    if (!error.isEmpty()) {
        ctx_.dialogs->messageBox(error, MsgButtons::Ok, MsgIcon::Error);
    }
}

void frmMain::switchMap() {
    SwitchEditorMap(editor);
    SetCaption(lblMapType, EditorMapCaption(editor));
}

// Fills with the tile selected on the scroll bar, then repaints the whole page.
void frmMain::fill() {
    FillEditorPage(editor, scroll->value());
    drawPage();
}

// Indices 0 and 1 toggle the page column, 2 and 3 the page row; both arrows of a pair do the same
// thing, and the page is redrawn.
void frmMain::pageArrow(int index) {
    if (index <= 1) {
        ToggleEditorPageColumn(editor);
    } else {
        ToggleEditorPageRow(editor);
    }
    drawPage();
}

// c and r count from 1 within the page, and the map cell is offset by whole pages. For example,
// with pageColumn 1 and c 3, x is kPageColumns + 3, and the cell is painted at px (3 - 1) * 36 =
// 72.
void frmMain::drawCell(int c, int r) {
    const int x = MapEditor::kPageColumns * editor.pageColumn + c;
    const int y = MapEditor::kPageRows * editor.pageRow + r;
    const int tile = TileAt(editor.map, x, y);
    const int px = (c - 1) * kCell;
    const int py = (r - 1) * kCell;
    // A tile the renderer has no picture for gets the marked cell, built once on first use and
    // shared by later calls.
    if (renderer_->tile(tile).isNull()) {
        static const QImage marked = markedEmptyCell();
        QPainter(&page_).drawImage(px, py, marked);
    } else {
        renderer_->drawTile(page_, tile, px, py);
    }
}

// Redraws each cell of the page, then schedules one canvas repaint and refreshes the preview from
// the scroll bar.
void frmMain::drawPage() {
    for (int c = 1; c <= MapEditor::kPageColumns; ++c) {
        for (int r = 1; r <= MapEditor::kPageRows; ++r) {
            drawCell(c, r);
        }
    }
    main->update();
    showPreview(scroll->value());
}

void frmMain::showPreview(int tile) {
    imgTile->setPixmap(QPixmap::fromImage(renderer_->tile(tile)));
}

// The editor lives on the stack while ShowModalScreen runs it.
void ShowMapEditor(GameContext& ctx) {
    frmMain editor(ctx);
    ShowModalScreen(ctx, ScreenId::MapEditor, editor);
}
