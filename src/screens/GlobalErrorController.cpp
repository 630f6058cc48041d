/*
 * Shows an application error as a picture, a title and a message on a plain background. Loading
 * the view builds the empty labels, lays the click capture over them, and then has setup() style
 * the labels and copy in the error's texts. The frames count from the bottom of the view, so a
 * larger y is higher up.
 */
#include "screens/GlobalErrorController.h"

#include "platform/SystemLog.h"
#include "widgets/AppImages.h"
#include "widgets/Autoresizing.h"
#include "widgets/ClickCapture.h"
#include "widgets/Frames.h"
#include "widgets/style/AppColours.h"
#include "widgets/style/AppFonts.h"
#include "widgets/style/TextField.h"

#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {
constexpr qreal imageSide = 96;
constexpr qreal textMargin = 30;
// All four margins may give, so the picture keeps its size and the space around it takes up a
// resize. The labels add FlexibleWidth to this.
const auto centred = Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin
                     | Autoresizing::FlexibleBottomMargin | Autoresizing::FlexibleTopMargin;
} // namespace

GlobalErrorController::GlobalErrorController(const SceneRegistry &scenes, QWidget *parent)
    : ViewController(scenes, parent)
{
}

void GlobalErrorController::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColours::viewBackgroundColour());
}

void GlobalErrorController::viewDidLoad()
{
    buildScene();
    SystemLog::write(u"global error view did load"_s);
    m_clickCapture = new ClickCapture(this);
    Frames::setFrame(m_clickCapture, QRectF(0, 0, width(), height()));
    Autoresizing::setMask(m_clickCapture, Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    // Raised after the labels were made, so that it lies over them; a child made later would be on
    // top of it.
    m_clickCapture->raise();
    m_clickCapture->show();
    setup();
}

// The picture and the two labels, centred a little above the middle.
void GlobalErrorController::buildScene()
{
    const qreal w = width();
    const qreal h = height();
    // In a view 600 high the picture spans 320 to 416 from the bottom, the title 250 to 300 and
    // the message 120 to 240, which leaves 20 between picture and title and 10 between title and
    // message.
    const qreal imageY = h / 2 + 20;

    m_errorImageView = new QLabel(this);
    m_errorImageView->setObjectName(u"errorImage"_s);
    const qreal ratio = devicePixelRatioF();
    // The size is in logical pixels and the ratio makes it sharp: at a ratio of 2, the 96 square
    // is asked for with 192 pixels a side.
    QPixmap picture = AppImages::icon(u"global-error"_s).pixmap(QSize(int(imageSide), int(imageSide)), ratio);
    m_errorImageView->setPixmap(picture);
    m_errorImageView->setAlignment(Qt::AlignCenter);
    Frames::setFrame(m_errorImageView, QRectF((w - imageSide) / 2, imageY, imageSide, imageSide));
    Autoresizing::setMask(m_errorImageView, centred);

    m_errorTitle = TextField::label(QString(), this);
    m_errorTitle->setObjectName(u"errorTitle"_s);
    m_errorTitle->setAlignment(Qt::AlignCenter);
    m_errorTitle->setWordWrap(true);
    Frames::setFrame(m_errorTitle, QRectF(textMargin, imageY - 20 - 50, w - 2 * textMargin, 50));
    Autoresizing::setMask(m_errorTitle, centred | Autoresizing::FlexibleWidth);

    m_errorInfo = TextField::label(QString(), this);
    m_errorInfo->setObjectName(u"errorInfo"_s);
    m_errorInfo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_errorInfo->setWordWrap(true);
    Frames::setFrame(m_errorInfo, QRectF(textMargin, imageY - 80 - 120, w - 2 * textMargin, 120));
    Autoresizing::setMask(m_errorInfo, centred | Autoresizing::FlexibleWidth);
}

void GlobalErrorController::setup()
{
    SystemLog::write(u"Setup"_s);
    m_errorTitle->setFont(AppFonts::appSemiBoldFont(18));
    TextField::setTextColour(m_errorTitle, AppColours::redWarningTextColour());

    m_errorInfo->setFont(AppFonts::body());
    TextField::setTextColour(m_errorInfo, AppColours::defaultLightTextColour());

    // Without an error the labels are styled but stay empty, as buildScene() made them.
    if (!error)
        return;
    m_errorTitle->setText(error->localizedDescription);
    if (!error->failureReason.isEmpty())
        m_errorInfo->setText(error->failureReason);
}
