// The Qt classes under the toolkit operations.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QFocusFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeView>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/form.h"

namespace soravel {

// The category tree's items in a flat list, numbered in the order added; no
// object per item and their texts in one UTF-8 store, so a tree of 100,000
// entries fills at once.
class TreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    struct Item {
        int parent;
        int row;  // position among its parent's children
        uint32_t textAt;
        uint32_t textLength;
        int image;
        int selectedImage;
        int number;
        bool expanded = false;
    };

    explicit TreeModel(QObject* parent);
    void setPictures(std::vector<QPixmap> pictures) { pictures_ = std::move(pictures); }

    void clear();
    int add(int parent, std::string_view text, int image, int selectedImage, int number);
    std::string_view text(int item) const;
    void setText(int item, std::string_view text);
    // Makes room for `count` more items at once.
    void reserve(int count);
    // Ends a batch of additions started by clear(): the view learns of them at once.
    void flush();
    bool isFlushed() const { return !resetting_; }

    int count() const { return static_cast<int>(items_.size()); }
    bool valid(int item) const { return item >= 0 && item < count(); }
    Item& item(int index) { return items_[static_cast<size_t>(index)]; }
    bool hasChildItems(int item) const { return !children_[static_cast<size_t>(item + 1)].empty(); }
    QModelIndex indexOf(int item) const;
    void changed(int item);
    void setSelected(int item);

    QModelIndex index(int row, int column, const QModelIndex& parent) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex&) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<Item> items_;
    std::string texts_;
    std::vector<std::vector<int>> children_;  // children_[i + 1]: children of item i; [0]: top level
    std::vector<QPixmap> pictures_;
    bool resetting_ = false;
    int selected_ = -1;
};

// The tree control: the view, its model, and the selection the program sees.
class CategoryTree : public QTreeView {
    Q_OBJECT
public:
    CategoryTree(QWidget* parent, std::function<void()> selectionChanged);
    TreeModel& model() { return *model_; }
    int selected() const { return selected_; }
    // Programmatic selection; raises the event when the selection changes,
    // unless told not to.
    void select(int item, bool raiseEvent = true);
    // Empties the tree; nothing is selected afterwards and no event is raised.
    void clearAll();
    // The view catches up with a batch of additions.
    void sync();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override;
    void focusInEvent(QFocusEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // The names' column is as wide as the tree, or as the widest name in view
    // (which only grows while scrolling), so a long name scrolls sideways.
    // Only the rows in view are measured: a tree of 100,000 stays quick.
    void fitColumn(bool growOnly);
    void userChanged(const QModelIndex& current);
    TreeModel* model_;
    std::function<void()> selectionChanged_;
    int selected_ = -1;
    bool syncing_ = false;
};

// A sidebar button drawn as a picture of its label, in four looks.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
};

// A group box whose frame runs through the middle of its caption, so controls
// placed just under the caption stay clear of the line.
class CaptionedFrame : public QGroupBox {
    Q_OBJECT
public:
    CaptionedFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

protected:
    void paintEvent(QPaintEvent*) override;
};

// A status bar of fixed-width parts, as wide as the zoom makes them.
class StatusParts : public QWidget {
    Q_OBJECT
public:
    StatusParts(QWidget* parent, const std::vector<StatusPart>& parts);
    void setPart(int part, const QString& text);
    QString part(int part) const;
    int partCount() const { return static_cast<int>(labels_.size()); }
    QLabel* label(int part) const { return labels_[static_cast<size_t>(part)]; }
    void fitToZoom();

private:
    std::vector<QLabel*> labels_;
    std::vector<int> widths_;
};

// A result list: rows of texts under column captions, read by the view only
// as far as it shows them. A text's parts between 【 and 】 are drawn marked.
class ResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ResultModel(QObject* parent, QStringList columns) : QAbstractTableModel(parent), columns_(std::move(columns)) {}
    void setRows(std::vector<std::vector<std::string>> rows);

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList columns_;
    std::vector<std::vector<std::string>> rows_;
};

class ResultList : public QTableView {
    Q_OBJECT
public:
    // `activated` for Enter or a double click on a row, `chosen` for a row
    // made current by a click or the arrow keys.
    ResultList(QWidget* parent, const std::vector<std::string>& columns, std::function<void(int row)> activated,
               std::function<void(int row)> chosen);
    ResultModel& rows() { return *model_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // Rows as tall and columns as wide as the zoom makes the letters.
    void fitToLetters();
    ResultModel* model_;
    int columnWidth_;  // at 100 %
};

// Draws a text with its parts between 【 and 】 on a marker's yellow.
class MarkedTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A page of HTML shown for reading: links inside it are followed there, and
// its letters follow the zoom.
class PageView : public QTextBrowser {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent);
    void setZoom(int percent);
    // The program's own page, in place of a page at an address.
    void showHtml(const QString& html);
    // The page's links in page order: each one's text and address.
    std::vector<std::pair<QString, QString>> links() const;
    // A link inside the page moves there; mailto: and web links go here, and
    // nothing else is followed.
    std::function<void(const QUrl&)> onOutsideLink;
    // Set for a page of the program's own: every link of it goes here, by its number.
    std::function<void(int link)> onPageLink;

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
    void followLink(const QUrl& link);
    // Every size the page gives its letters, and the default, times the zoom.
    void scaleLetters();
    int zoom_ = 100;
};

// The handle between a window's two sides: a drag tells how far it has gone
// since the press, in pixels.
class SplitHandle : public QWidget {
    Q_OBJECT
public:
    explicit SplitHandle(QWidget* parent);
    std::function<void()> onPressed;
    std::function<void(int pixels)> onDragged;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int pressedAt_ = 0;
};

// A calm outline around the control that has the keyboard's focus, whatever
// the control's own look shows of it.
class FocusRing : public QFocusFrame {
    Q_OBJECT
public:
    using QFocusFrame::QFocusFrame;

protected:
    void paintEvent(QPaintEvent*) override;
};

// A top-level window built from its form.
class Window : public QWidget {
    Q_OBJECT
public:
    Window(const FormDef& form, QWidget* owner);
    const std::string& id() const { return id_; }
    const FormDef& form() const { return form_; }
    // Places every control the program does not place itself at the zoom's
    // scale, as the form's stretch shares and its splitter say.
    void arrange();
    // Arranges the controls and lets the program place its own after them.
    void rearrange();
    // The window's least size follows the zoom and the splitter, as far as
    // the screen allows; beyond that its content scrolls.
    void fitToZoom();
    // The widget the controls lie on; it scrolls when the window is smaller.
    void setContent(QWidget* content);
    // How far the splitter lies right of its form's place, in the form's
    // pixels; a place beyond its reach is refused.
    int splitPosition() const { return split_; }
    void setSplitPosition(int position);
    // Ctrl with the wheel over the control goes to onZoomGesture instead.
    void watchWheel(QWidget* control);
    std::function<void()> onResized;
    std::function<void(int steps)> onZoomGesture;
    QWidget* content() const { return content_; }
    QWidget* control(const std::string& name) const;
    QToolBar* toolbar(const std::string& name) const;
    const std::vector<QAction*>& toolButtons(const std::string& toolbar) const;
    QAction* menuItem(const std::string& menu, const std::string& item) const;
    std::vector<CategoryTree*> trees() const;
    void add(const std::string& name, QWidget* widget) { controls_[name] = widget; }
    void addToolbar(const std::string& name, QToolBar* bar, std::vector<QAction*> buttons);
    void addMenuItem(const std::string& menu, const std::string& item, QAction* action) {
        menu_[{menu, item}] = action;
    }
    // Set while the window is being destroyed, so closing twice does nothing.
    bool closing = false;
    std::function<void()> onCloseBox;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const ControlDef* definition(const std::string& name) const;
    // Where the form puts the control, at the zoom and beside the splitter.
    QRect formPlace(const ControlDef& def) const;
    std::string id_;
    FormDef form_;
    const ControlDef* splitter_ = nullptr;
    int split_ = 0;
    QSize arranged_;
    int wheelDelta_ = 0;
    QWidget* content_ = nullptr;
    std::map<std::string, QWidget*> controls_;
    std::map<std::string, std::vector<QAction*>> toolButtons_;
    std::map<std::pair<std::string, std::string>, QAction*> menu_;
};

// In an editable text box with the focus, the undo and redo keys undo and
// redo the typing, whatever menu item has the same keys.
void keepTypingKeys(QWidget* box);
// The property marking a control the program has placed (moveControl).
inline constexpr char kPlacedByProgram[] = "placedByProgram";
// The property holding the letter size at 100 %, in pixels, of a control
// whose form gives it letters of its own.
inline constexpr char kBasePixels[] = "basePixels";
// The program's letter size at 100 %, in pixels.
inline constexpr int kLetterPixels = 12;

// Keeps a widget from showing a tooltip: a toolbar button given none would
// otherwise repeat its caption.
void suppressToolTip(QWidget* widget);

// The four book pictures of the tree: 0 standing open, 1 closed red, 2 half
// open, 3 lying open.
std::vector<QPixmap> bookPictures();
// The search button's picture at the zoom.
QPixmap searchPicture(const QString& caption);
QSize searchPictureSize();

}  // namespace soravel
