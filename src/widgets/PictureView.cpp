/*
 * Paints a named SVG at a chosen opacity, and a two-colour gradient in a second widget. The
 * setters only store a value and ask for a repaint; the picture is loaded again from its name on
 * each paint, so no cached renderer can go stale.
 */
#include "widgets/PictureView.h"

#include "widgets/AppImages.h"

#include <QLinearGradient>
#include <QPainter>
#include <QSvgRenderer>

PictureView::PictureView(const QString &imageName, QWidget *parent)
    : QWidget(parent)
    , m_imageName(imageName)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PictureView::setImageName(const QString &name)
{
    m_imageName = name;
    update();
}

void PictureView::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

void PictureView::setStretch(bool stretch)
{
    m_stretch = stretch;
    update();
}

void PictureView::paintEvent(QPaintEvent *)
{
    QSvgRenderer renderer(AppImages::resourcePath(m_imageName));
    // A name without a readable SVG leaves the view unpainted.
    if (!renderer.isValid())
        return;
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    QRectF target = rect();
    if (!m_stretch) {
        QSizeF size = renderer.defaultSize();
        // A 100 by 50 image in a 40 by 40 view scales to 40 by 20 and, centred, starts at (0, 10).
        size.scale(target.size(), Qt::KeepAspectRatio);
        target = QRectF(target.center() - QPointF(size.width() / 2, size.height() / 2), size);
    }
    renderer.setAspectRatioMode(m_stretch ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio);
    renderer.render(&painter, target);
}

GradientBand::GradientBand(const QColor &from, const QColor &to, QWidget *parent)
    : QWidget(parent)
    , m_from(from)
    , m_to(to)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GradientBand::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Ends at the current height, so the gradient stretches with the band.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, m_from);
    gradient.setColorAt(1, m_to);
    painter.fillRect(rect(), gradient);
}
