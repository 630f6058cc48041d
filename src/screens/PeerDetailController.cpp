#include "screens/PeerDetailController.h"

#include "platform/NotificationCenter.h"
#include "platform/SystemLog.h"
#include "core/AppNotifications.h"
#include "core/PeerDataManager.h"
#include "core/texts/LocalisedStrings.h"
#include "widgets/AppImages.h"
#include "widgets/Autoresizing.h"
#include "widgets/Frames.h"
#include "widgets/PeerText.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/AppFonts.h"
#include "widgets/style/Background.h"
#include "widgets/style/TextField.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace {

constexpr int searchStripHeight = 35;
constexpr int margin = 20;
constexpr int headingHeight = 30;

} // namespace

PeerDetailController::PeerDetailController(const SceneRegistry &scenes, QWidget *parent)
    : BaseContentViewController(scenes, parent)
    , m_labels{LocalisedStrings::deviceDetailDeviceName(), LocalisedStrings::deviceDetailDeviceIPAddress(),
               LocalisedStrings::deviceDetailDeviceConnectionType()}
{
}

PeerDetailController::~PeerDetailController() = default;

// A row outside the table gives null, as value() returns a default for an index out of range.
QLabel *PeerDetailController::labelCell(int row) const
{
    return m_labelCells.value(row);
}

QLabel *PeerDetailController::valueCell(int row) const
{
    return m_valueCells.value(row);
}

// The cell becomes a child of m_infoTable, so the table must be created before the first call.
QLabel *PeerDetailController::makeCell(const QFont &font)
{
    return TextField::label(QString(), font, AppColours::defaultLightTextColour(), m_infoTable);
}

void PeerDetailController::viewDidLoad()
{
    BaseContentViewController::viewDidLoad();
    if (searchField())
        searchField()->hide();

    const QString title = m_peer ? m_peer->name.value_or(m_peer->ip.value_or(QString())) : QString();
    updateTopBarText(PeerText::forLine(title), QString());

    const qreal w = width();
    const qreal h = height();
    const qreal top = h - searchStripHeight - margin;
    const auto stretchAcross = Autoresizing::FlexibleWidth | Autoresizing::FlexibleBottomMargin;

    m_detailsHeading = new QLabel(this);
    m_detailsHeading->setObjectName(QStringLiteral("detailsHeading"));
    m_detailsHeading->setTextFormat(Qt::PlainText);
    m_detailsHeading->setFont(AppFonts::appSemiBoldFont(18));
    m_detailsHeading->setText(LocalisedStrings::deviceDetailHeading());
    TextField::setTextColour(m_detailsHeading, AppColours::defaultTextColour());
    Frames::setFrame(m_detailsHeading, QRectF(margin, top - headingHeight, w - 2 * margin, headingHeight));
    Autoresizing::setMask(m_detailsHeading, stretchAcross);

    // The table: a label column as wide as its widest label, then the values.
    const qreal tableTop = top - headingHeight - 10;
    const qreal tableHeight = rowHeight * qreal(m_labels.size());
    m_infoTable = new QWidget(this);
    m_infoTable->setObjectName(QStringLiteral("infoTable"));
    Background::fill(m_infoTable, AppColours::viewBackgroundColour());
    Frames::setFrame(m_infoTable, QRectF(margin, tableTop - tableHeight, w - 2 * margin, tableHeight));
    Autoresizing::setMask(m_infoTable, stretchAcross);

    const QFont labelFont = AppFonts::appSemiBoldFont(15);
    const QFont valueFont = AppFonts::appFontWithSize(15);
    int labelWidth = 0;
    for (const QString &label : m_labels)
        labelWidth = std::max(labelWidth, QFontMetrics(labelFont).horizontalAdvance(label + QLatin1Char(':')));
    labelWidth += 10;
    const int valueWidth = std::max(0, int(w - 2 * margin) - labelWidth);
    for (int row = 0; row < int(m_labels.size()); ++row) {
        QLabel *label = makeCell(labelFont);
        label->setGeometry(0, row * rowHeight, labelWidth, rowHeight);
        // A value follows the table's width, cut with "…" where it is longer.
        auto *value = new FittedLabel(valueFont, AppColours::defaultLightTextColour(), m_infoTable);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setGeometry(labelWidth, row * rowHeight, valueWidth, rowHeight);
        Autoresizing::setMask(value, Autoresizing::FlexibleWidth);
        value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_labelCells.append(label);
        m_valueCells.append(value);
    }

    m_debugField = new QPlainTextEdit(this);
    m_debugField->setObjectName(QStringLiteral("debugField"));
    m_debugField->setReadOnly(true);
    m_debugField->setFrameShape(QFrame::NoFrame);
    Frames::setFrame(m_debugField, QRectF(margin, margin, w - 2 * margin, std::max<qreal>(0, tableTop - margin)));
    Autoresizing::setMask(m_debugField, Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);

    showRecord();

    NotificationCenter::defaultCenter().addObserver(AppNotifications::ModelChanged, this,
                                                    [this](const Notification &) { gotModelChanged(); });
}

void PeerDetailController::viewWillAppear()
{
    BaseContentViewController::viewWillAppear();
    // Follows the base class call, so this value is the one that stands when the method ends.
    setCanUpdateTopBar(false);
    SystemLog::write(QStringLiteral("Peer Detail view will appear"));
}

void PeerDetailController::gotModelChanged()
{
    PeerDataManager *manager = services().dataManager;
    const auto record = manager && m_peer ? manager->getPeerWithID(m_peer->id.value_or(QString())) : nullptr;
    if (!record) {
        dismiss();
        return;
    }
    m_peer = record;
    showRecord();
}

void PeerDetailController::showRecord()
{
    const bool debug = services().debugSwitch();
    m_debugField->setVisible(debug);
    m_infoTable->setVisible(!debug);
    if (debug)
        m_debugField->setPlainText(m_peer ? m_peer->description() : QString());
    else
        reloadTable();
}

void PeerDetailController::reloadTable()
{
    static const Peer noRecord;
    const auto rows = peerDetailRows(m_peer ? *m_peer : noRecord, m_labels);
    for (int row = 0; row < rows.size() && row < m_valueCells.size(); ++row) {
        const PeerDetailRow &detail = rows.at(row);
        m_labelCells[row]->setText(detail.label);
        FittedLabel *value = m_valueCells[row];
        if (!detail.isImageRow) {
            value->setFullText(PeerText::forLine(detail.value));
            continue;
        }
        value->clear();
        if (detail.image) {
            const QSize size = AppImages::naturalSize(*detail.image);
            value->setPixmap(AppImages::icon(*detail.image).pixmap(size, devicePixelRatioF()));
        }
        value->setAccessibleName(m_peer ? m_peer->connection_type.value_or(QString()) : QString());
    }
}
