#pragma once
// The menu that slides in from the left over the main window: a dark panel
// with its title and two rows, Join and Close, each with its shortcut as the
// platform writes it ("Ctrl+N", "Ctrl+Q"); while the agent's power is off or
// an application error stands, only Close.
//
// A choice posts "sideMenuEvent" ("name": "JoinZan" or "CloseApp") and then
// calls clickAwayHander, as does a click beside the panel; the root slides
// the menu out in it. The menu never shows the error or power overlays.
//
// The rows shown are a snapshot of `options` taken when the table reloads,
// so a change of `options` that waits for its reload in a main-queue block
// never makes the table read a row that `options` no longer holds.

#include "widgets/HoverRowTableView.h"
#include "screens/BaseContentViewController.h"

#include <QAbstractListModel>
#include <QList>

#include <functional>
#include <optional>

struct MenuOption
{
    QString name;
    int tag = 0;
    std::optional<QString> shortCut;
};

// The rows of the menu as last reloaded.
class MenuOptionsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    void reload(const QList<MenuOption> &options);
    const QList<MenuOption> &shown() const { return m_shown; }

private:
    QList<MenuOption> m_shown;
};

class SideMenuViewController : public BaseContentViewController
{
    Q_OBJECT
public:
    static constexpr int JoinTag = 0;
    static constexpr int AboutTag = 1;
    static constexpr int CloseTag = 2;
    static constexpr int panelWidth = 240;

    explicit SideMenuViewController(const SceneRegistry &scenes, QWidget *parent = nullptr);

    static MenuOption joinOption();
    static MenuOption closeOption();
    static QList<MenuOption> normalOptions();
    static QList<MenuOption> closeOnlyOptions();

    QWidget *sideView() const { return m_sideView; }
    HoverRowTableView *menuTable() const { return m_menuTable; }
    QLabel *sideMenuTitle() const { return m_title; }
    MenuOptionsModel *menuModel() const { return m_model; }

    std::function<void()> clickAwayHander;
    qreal TableRowHeight = 40;
    QList<MenuOption> options;
    bool haveError() const { return m_haveError; }

    void viewDidLoad() override;

    // A row's button was clicked: the choice with that tag.
    virtual void menuOptionClick(int tag);
    // The row's cell, built from the rows shown; nullptr for a row that the
    // table does not hold.
    QWidget *cellForRow(int row);
    // Takes `options` into the table.
    void reloadTable();

    void gotAppErrorNotification(const Notification &notification) override;
    void gotErrorResolved() override;
    void gotStartPowerStatusChange(const Notification &notification) override;
    void gotPowerStatusChanged(const Notification &notification) override;

private:
    void buildScene();

    QPointer<QWidget> m_sideView;
    QPointer<HoverRowTableView> m_menuTable;
    QPointer<QLabel> m_title;
    MenuOptionsModel *m_model = nullptr;
    bool m_haveError = false;
};
