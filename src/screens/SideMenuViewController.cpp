/*
 * Shows a side panel with a title and a table of menu options, and turns a click on an option into
 * a SideMenuOptionClick notification. The field options holds the list to show; reloadTable()
 * copies it into the model and builds one cell widget per row. Error and power notifications
 * replace that list with the full or the close-only one and queue a reload on the main queue.
 * m_haveError makes repeated errors, and resolutions without an error, change nothing.
 */
#include "screens/SideMenuViewController.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemLog.h"
#include "core/AppNotifications.h"
#include "core/PeerDataManager.h"
#include "core/texts/LocalisedStrings.h"
#include "widgets/AppShortcuts.h"
#include "widgets/Autoresizing.h"
#include "widgets/ColourView.h"
#include "widgets/Frames.h"
#include "widgets/HoverBackgroundButton.h"
#include "widgets/HoverRowTableView.h"
#include "widgets/HoverTableRowView.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/AppFonts.h"
#include "widgets/style/TextField.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

using namespace Qt::StringLiterals;

namespace {

// The strip at the top of the panel that holds the title; the table gets the height below it.
constexpr int titleHeight = 60;

// Paints each row as a hover row of the menu's colour, without a border.
class SideMenuRowDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Hover and default colour are the same, so the row looks alike with and without the mouse
    // over it. The texts are not painted here: they belong to the cell widgets that reloadTable()
    // puts on the rows.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *table = qobject_cast<const HoverRowTableView *>(option.widget);
        HoverRowLook look;
        look.mouseOver = table && table->isMouseOverRow(index.row());
        look.hoverColour = AppColours::sideMenuBackgroundColour();
        look.defaultColour = AppColours::sideMenuBackgroundColour();
        look.isBordered = false;
        look.paint(*painter, QRectF(option.rect));
    }
};

QLabel *menuText(const QString &text, const QFont &font, QWidget *parent)
{
    return TextField::label(text, font, AppColours::sideMenuTextColour(), parent);
}

} // namespace

int MenuOptionsModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row of this flat list, and rows have no children.
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant MenuOptionsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_shown.at(index.row()).name;
    return {};
}

void MenuOptionsModel::reload(const QList<MenuOption> &options)
{
    // The reset makes attached views drop their old rows together with the widgets set on them, so
    // the cells must be set again after each reload.
    beginResetModel();
    m_shown = options;
    endResetModel();
}

SideMenuViewController::SideMenuViewController(const SceneRegistry &scenes, QWidget *parent)
    : BaseContentViewController(scenes, parent)
{
}

MenuOption SideMenuViewController::joinOption()
{
    return {LocalisedStrings::sideMenuJoin(), JoinTag, AppShortcuts::label(AppShortcuts::joinZan())};
}

MenuOption SideMenuViewController::closeOption()
{
    return {LocalisedStrings::sideMenuClose(), CloseTag, AppShortcuts::label(AppShortcuts::quit())};
}

QList<MenuOption> SideMenuViewController::normalOptions()
{
    return {joinOption(), closeOption()};
}

QList<MenuOption> SideMenuViewController::closeOnlyOptions()
{
    return {closeOption()};
}

void SideMenuViewController::buildScene()
{
    const qreal h = height();
    auto *panel = new ColourView(AppColours::sideMenuBackgroundColour(), this);
    panel->setObjectName(u"sideView"_s);
    Frames::setFrame(panel, QRectF(0, 0, panelWidth, h));
    Autoresizing::setMask(panel, Autoresizing::FlexibleHeight);
    m_sideView = panel;

    m_title = menuText(QString(), AppFonts::heading(), panel);
    m_title->setObjectName(u"sideMenuTitle"_s);
    // Frames count y from the bottom. With a height of 600 the title starts at 600 - 60 + 12 = 552
    // and ends at 582, 18 below the top, while the table covers 0 to 540.
    Frames::setFrame(m_title, QRectF(18, h - titleHeight + 12, panelWidth - 36, 30));
    // A flexible bottom margin keeps the title at the top when the panel's height changes.
    Autoresizing::setMask(m_title, Autoresizing::FlexibleBottomMargin);

    m_model = new MenuOptionsModel(this);
    m_menuTable = new HoverRowTableView(panel);
    m_menuTable->setObjectName(u"menuTable"_s);
    m_menuTable->setModel(m_model);
    m_menuTable->setItemDelegate(new SideMenuRowDelegate(m_menuTable));
    // The header's own minimum section size could be larger than TableRowHeight and hold the rows
    // taller than wanted, so it is lowered first.
    m_menuTable->verticalHeader()->setMinimumSectionSize(1);
    m_menuTable->verticalHeader()->setDefaultSectionSize(int(TableRowHeight));
    m_menuTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Frames::setFrame(m_menuTable, QRectF(0, 0, panelWidth, h - titleHeight));
    Autoresizing::setMask(m_menuTable, Autoresizing::FlexibleHeight);
}

void SideMenuViewController::viewDidLoad()
{
    buildScene();
    BaseContentViewController::viewDidLoad();
    // The list must be set before reloadTable(), which shows whatever options holds at that
    // moment.
    options = normalOptions();
    reloadTable();
    // Beside the panel the window shows through.
    setViewBackground(Qt::transparent);
    // The table fills its viewport with the Base colour, so this also covers the area below the
    // last row.
    QPalette palette = m_menuTable->palette();
    palette.setColor(QPalette::Base, AppColours::sideMenuBackgroundColour());
    m_menuTable->setPalette(palette);
    // The handler is looked up at the time of the click, so it may be set or changed after the
    // view has loaded.
    clickCapture()->clickHandler = [this] {
        if (clickAwayHander)
            clickAwayHander();
    };
    backButton()->hide();
    hideSearch();
    m_title->setText(LocalisedStrings::sideMenuTitle());
}

void SideMenuViewController::reloadTable()
{
    // The model exists from buildScene() on; a reload before the view is loaded does nothing.
    if (!m_model)
        return;
    m_model->reload(options);
    // The cells come after the model reset, since setIndexWidget() needs valid indexes and the
    // reset discards earlier widgets. The table takes ownership of each cell.
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_menuTable->setIndexWidget(m_model->index(row, 0), cellForRow(row));
}

QWidget *SideMenuViewController::cellForRow(int row)
{
    // The row is checked against the model's list, not against options, which may already hold a
    // newer list that is waiting for its reload.
    if (!m_model || row < 0 || row >= m_model->shown().size())
        return nullptr;
    const MenuOption option = m_model->shown().at(row);
    // The viewport may have no width before its first layout; the panel's width then stands in.
    const qreal w = m_menuTable->viewport()->width() > 0 ? m_menuTable->viewport()->width() : panelWidth;
    const qreal h = TableRowHeight;
    auto *cell = new QWidget;
    cell->resize(int(w), int(h));

    // The shortcut at the right end, as wide as the platform's text for it
    // needs (at least 40); the button reaches up to it.
    qreal shortCutWidth = 40;
    if (option.shortCut) {
        QLabel *shortCut = menuText(*option.shortCut, AppFonts::appFontWithSize(15), cell);
        shortCut->setObjectName(u"menuShortCut"_s);
        shortCut->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // With w = 250 and a text 62 wide, the shortcut starts at 250 - 10 - 62 = 178. The button
        // starts at 18 and is 250 - 18 - 10 - 62 = 160 wide, so it ends at 178 too. Without a
        // shortcut, 40 points stay free there.
        shortCutWidth = std::max<qreal>(shortCutWidth, shortCut->sizeHint().width());
        Frames::setFrame(shortCut, QRectF(w - 10 - shortCutWidth, (h - 22) / 2, shortCutWidth, 22));
        Autoresizing::setMask(shortCut, Autoresizing::FlexibleLeftMargin);
    }

    auto *button = new HoverBackgroundButton(cell);
    button->setObjectName(u"menuOption"_s);
    button->setProperty("tag", option.tag);
    button->setText(option.name);
    button->setFont(AppFonts::appFontWithSize(16));
    button->setTitleColour(AppColours::sideMenuTextColour());
    button->setAccessibleName(option.name);
    const qreal buttonHeight = button->sizeHint().height();
    Frames::setFrame(button, QRectF(18, (h - buttonHeight) / 2, w - 18 - 10 - shortCutWidth, buttonHeight));
    Autoresizing::setMask(button, Autoresizing::FlexibleWidth);
    // The click handler keeps its own copy of the tag, because option is gone once this method
    // returns.
    const int tag = option.tag;
    connect(button, &QAbstractButton::clicked, this, [this, tag] { menuOptionClick(tag); });

    // y = 0 is the bottom edge of the cell, so the line separates the join row from the close row
    // that follows it in normalOptions().
    if (option.tag == JoinTag) {
        auto *line = new ColourView(AppColours::sideMenuTextColour(), cell);
        line->setObjectName(u"menuDivider"_s);
        Frames::setFrame(line, QRectF(18, 0, w - 36, 1));
        Autoresizing::setMask(line, Autoresizing::FlexibleWidth);
    }
    return cell;
}

// The notification is posted before clickAwayHander runs, so observers called directly by the post
// hear of the choice first. A tag other than the two known ones posts nothing but still calls the
// handler.
void SideMenuViewController::menuOptionClick(int tag)
{
    SystemLog::write(u"SideMenu:: Click "_s + QString::number(tag));
    NotificationCenter &centre = NotificationCenter::defaultCenter();
    if (tag == JoinTag) {
        SystemLog::write(u"SideMenu:: Click join"_s);
        centre.post(AppNotifications::SideMenuOptionClick, this, {{u"name"_s, SideMenuEvent::JoinZan}});
    } else if (tag == CloseTag) {
        centre.post(AppNotifications::SideMenuOptionClick, this, {{u"name"_s, SideMenuEvent::CloseApp}});
    }
    if (clickAwayHander)
        clickAwayHander();
}

void SideMenuViewController::gotAppErrorNotification(const Notification &)
{
    // The first error sets the flag at once, so further errors before the resolution queue no more
    // reloads.
    if (m_haveError)
        return;
    m_haveError = true;
    options = closeOnlyOptions();
    // The queued block reads options when it runs, not when it is queued. If the error is resolved
    // in between, both reloads show the list set last.
    MainQueue::async([this] { reloadTable(); }, this);
}

void SideMenuViewController::gotErrorResolved()
{
    // Without a standing error the list stays as it is, for example close-only while the power is
    // off.
    if (!m_haveError)
        return;
    options = normalOptions();
    m_haveError = false;
    MainQueue::async([this] { reloadTable(); }, this);
}

// The start of a power change leaves the menu alone; the list follows in gotPowerStatusChanged().
void SideMenuViewController::gotStartPowerStatusChange(const Notification &) { }

void SideMenuViewController::gotPowerStatusChanged(const Notification &)
{
    // Both the power state and the list are handled inside the block, so the menu follows the
    // state at the time it runs rather than at the time of the notification.
    MainQueue::async(
        [this] {
            const PeerDataManager *manager = services().dataManager;
            // A missing data manager counts as power off, which leaves just the close option.
            const bool on = manager && manager->isPowerOn();
            options = on ? normalOptions() : closeOnlyOptions();
            reloadTable();
        },
        this);
}
