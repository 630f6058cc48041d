#pragma once
// A popover: a Qt::Popup frame with an arrow, shown on the preferred edge of
// an anchor rectangle and flipped to the opposite edge when the screen has
// no room there. Like every popup it closes on a click outside it (and on
// Escape); closing deletes it and emits closed().
//
// The popover owns its content widget, which keeps its size unless the screen
// has too little room for it (it is then shortened); the popover is the
// content plus the arrow. A PopoverBackgroundView paints the body and
// the arrow white.
//
// Test seam: setObserver() sees every popover as it is shown, with its
// placement, so a test can read and close it without a person.

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

class Popover : public QWidget
{
    Q_OBJECT
public:
    // The anchor's edge the popover stands on; Top is above the anchor.
    enum class Edge { Top, Bottom, Left, Right };

    static constexpr int arrowLength = 10;
    static constexpr int arrowWidth = 20;
    static constexpr int cornerRadius = 6;
    // A shown popover keeps this far inside its screen's available area.
    static constexpr int screenMargin = 6;

    struct Placement
    {
        QRect geometry;    // the whole popover, in global coordinates
        Edge edge;         // where it stands
        int arrowOffset;   // the arrow tip along that edge, from the popover's left (or top)
        QSize contentSize; // the content's size in it: shortened where the screen has too little room
    };

    // Where a popover around content of `contentSize` goes for an anchor
    // rectangle (global), on `preferred` or, when that side has no room in
    // `available` and the other has, on the opposite edge. The whole popover
    // stays inside `available`: moved along the edge, the arrow still
    // pointing at the anchor, and when neither side has room for the
    // content, on the roomier side with the content shortened to fit.
    static Placement place(const QRect &anchor, const QSize &contentSize, const QRect &available, Edge preferred);

    explicit Popover(QWidget *content, QWidget *parent = nullptr);
    ~Popover() override;

    QWidget *content() const { return m_content; }

    // Shows the popover for `anchorRect` in the coordinates of `anchorView`,
    // screenMargin inside the available area of the anchor view's screen.
    void showRelativeTo(const QRect &anchorRect, QWidget *anchorView, Edge preferredEdge);
    Edge edge() const { return m_placement.edge; }
    Placement placement() const { return m_placement; }

    using Observer = std::function<void(Popover *)>;
    static void setObserver(Observer observer);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPolygonF outline() const;
    void layoutContent();

    QPointer<QWidget> m_content;
    QWidget *m_background = nullptr;
    Placement m_placement{QRect(), Edge::Top, 0, QSize()};
    bool m_closedSent = false;
};
