#pragma once
// An indeterminate spinner that paints itself: twelve spokes round the
// centre, the brightest one stepping on every stepIntervalMs (one turn a
// second). The steps are driven by MainQueue, so a test that installs the
// manual clock moves the spinner by moving the clock.
//
// Hidden while stopped unless setDisplayedWhenStopped(true) was called.

#include <QColor>
#include <QWidget>

class QPainter;

class Spinner : public QWidget
{
    Q_OBJECT
public:
    static constexpr int spokes = 12;
    static constexpr int stepIntervalMs = 1000 / spokes;

    explicit Spinner(QWidget *parent = nullptr);

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return m_animating; }
    // The spoke drawn brightest, 0 .. spokes - 1.
    int phase() const { return m_phase; }

    void setDisplayedWhenStopped(bool displayed);

    void setColour(const QColor &colour);

    QSize sizeHint() const override { return QSize(32, 32); }

    // Paints the spokes in the box, `phase` the brightest (for lists that
    // draw spinners in their rows).
    static void paintSpokes(QPainter &painter, const QRectF &box, int phase, const QColor &colour = defaultColour);
    static inline const QColor defaultColour = QColor(80, 80, 80);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void scheduleStep(quint64 run);

    bool m_animating = false;
    bool m_displayedWhenStopped = false;
    int m_phase = 0;
    // Numbers the runs; a step of an earlier run ends itself.
    quint64 m_run = 0;
    QColor m_colour = defaultColour;
};
