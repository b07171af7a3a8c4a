// The Qt classes under the toolkit operations.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/form.h"

namespace soravel {

// The category tree's items in a flat list, numbered in the order added; no
// object per item, so a tree of 100,000 entries fills at once.
class TreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    struct Item {
        int parent;
        int row;  // position among its parent's children
        QString text;
        int image;
        int selectedImage;
        int number;
        bool expanded = false;
    };

    explicit TreeModel(QObject* parent);
    void setPictures(std::vector<QPixmap> pictures) { pictures_ = std::move(pictures); }

    void clear();
    int add(int parent, const QString& text, int image, int selectedImage, int number);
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

private:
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

// A status bar of fixed-width parts.
class StatusParts : public QWidget {
    Q_OBJECT
public:
    StatusParts(QWidget* parent, const std::vector<StatusPart>& parts);
    void setPart(int part, const QString& text);
    QString part(int part) const;
    int partCount() const { return static_cast<int>(labels_.size()); }

private:
    std::vector<QLabel*> labels_;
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
    ResultList(QWidget* parent, const std::vector<std::string>& columns, std::function<void(int row)> activated);
    ResultModel& rows() { return *model_; }

private:
    ResultModel* model_;
};

// Draws a text with its parts between 【 and 】 on a marker's yellow.
class MarkedTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A top-level window built from its form.
class Window : public QWidget {
    Q_OBJECT
public:
    Window(const FormDef& form, QWidget* owner);
    const std::string& id() const { return id_; }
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
    // A control of a resizable window that follows its size (Resize flags).
    void follow(QWidget* widget, int resize) { followers_.push_back({widget, widget->geometry(), resize}); }
    // Set while the window is being destroyed, so closing twice does nothing.
    bool closing = false;
    std::function<void()> onCloseBox;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Follower {
        QWidget* widget;
        QRect placed;  // its place at the form's size
        int resize;
    };
    std::string id_;
    QSize formSize_;
    std::vector<Follower> followers_;
    QWidget* content_ = nullptr;
    std::map<std::string, QWidget*> controls_;
    std::map<std::string, std::vector<QAction*>> toolButtons_;
    std::map<std::pair<std::string, std::string>, QAction*> menu_;
};

// In an editable text box with the focus, the undo and redo keys undo and
// redo the typing, whatever menu item has the same keys.
void keepTypingKeys(QWidget* box);

// Keeps a widget from showing a tooltip: a toolbar button given none would
// otherwise repeat its caption.
void suppressToolTip(QWidget* widget);

// The four book pictures of the tree: 0 standing open, 1 closed red, 2 half
// open, 3 lying open.
std::vector<QPixmap> bookPictures();
// The search button's picture.
QPixmap searchPicture(const QString& caption);

}  // namespace soravel
