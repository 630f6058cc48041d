/*
 * Keeps child widgets in step with their parent's size. A global table holds each widget's mask,
 * its last unrounded frame, and the parent and parent size that frame belongs to. Recording a
 * frame also enters the widget in a rule object owned by the parent, which filters the parent's
 * resize events and lays the children out from their table entries. A widget follows its parent
 * only once a frame has been recorded for it.
 */
#include "widgets/Autoresizing.h"

#include "widgets/Frames.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {

// One axis: the lengths of the low margin, the widget and the high margin,
// with the share of a change that each of them takes.
struct Axis
{
    qreal low;
    qreal length;
    qreal high;
};

Axis shared(Axis axis, qreal delta, bool lowFlexible, bool lengthFlexible, bool highFlexible)
{
    // With nothing flexible the high margin takes the whole change, so the low margin and the
    // length stay.
    if (delta == 0 || (!lowFlexible && !lengthFlexible && !highFlexible)) {
        axis.high += delta;
        return axis;
    }
    // Weights are the lengths before the change, a negative one counting as 0. With low 50, length
    // 100, high 50 and a delta of 30, a flexible length and high margin weigh 100 and 50, so the
    // length grows by 20 and the high margin by 10.
    const qreal lowWeight = lowFlexible ? std::max<qreal>(0, axis.low) : 0;
    const qreal lengthWeight = lengthFlexible ? std::max<qreal>(0, axis.length) : 0;
    const qreal highWeight = highFlexible ? std::max<qreal>(0, axis.high) : 0;
    qreal total = lowWeight + lengthWeight + highWeight;
    qreal lowShare = lowWeight, lengthShare = lengthWeight, highShare = highWeight;
    // When the flexible parts have no length, each gets an equal share; this also keeps the
    // divisions below from dividing by 0.
    if (total <= 0) {
        lowShare = lowFlexible ? 1 : 0;
        lengthShare = lengthFlexible ? 1 : 0;
        highShare = highFlexible ? 1 : 0;
        total = lowShare + lengthShare + highShare;
    }
    axis.low += delta * lowShare / total;
    axis.length += delta * lengthShare / total;
    axis.high += delta * highShare / total;
    axis.length = std::max<qreal>(0, axis.length);
    return axis;
}

struct Entry
{
    Autoresizing::Mask mask;
    QRectF frame;
    QSizeF parentSize;
    QPointer<QWidget> parent;
};

// The children of one parent that follow its size.
class ResizeRule final : public QObject
{
public:
    explicit ResizeRule(QWidget *parent)
        : QObject(parent)
        , m_parent(parent)
    {
        setObjectName(QStringLiteral("zan_autoresizing"));
        parent->installEventFilter(this);
    }

    static ResizeRule *of(QWidget *parent, bool create)
    {
        // ResizeRule has no Q_OBJECT, so findChild cannot tell it from other QObjects by type; the
        // name alone identifies it and must match the constructor's.
        if (auto *rule = parent->findChild<ResizeRule *>(QStringLiteral("zan_autoresizing"),
                                                         Qt::FindDirectChildrenOnly))
            return rule;
        return create ? new ResizeRule(parent) : nullptr;
    }

    void add(QWidget *child) { m_children.insert(child, QPointer<QWidget>(child)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_parent;
    QHash<QWidget *, QPointer<QWidget>> m_children;
};

QHash<const QWidget *, Entry> &entries()
{
    static QHash<const QWidget *, Entry> table;
    return table;
}

Entry &entryFor(QWidget *widget)
{
    auto &table = entries();
    auto it = table.find(widget);
    if (it == table.end()) {
        it = table.insert(widget, Entry{});
        // The key is a raw address, so the entry must go with its widget; otherwise a new widget
        // at that address would inherit the mask and frame.
        QObject::connect(widget, &QObject::destroyed, [widget] { entries().remove(widget); });
    }
    return *it;
}

// False once other code has moved or reparented the widget, and for a widget without a parent.
bool standsAtRecordedFrame(const QWidget *widget, const Entry &entry)
{
    return entry.parent == widget->parentWidget() && entry.parent
           && Frames::toQt(entry.frame, entry.parentSize.height()) == widget->geometry();
}

void relayout(QWidget *child, QWidget *parent)
{
    auto it = entries().find(child);
    if (it == entries().end() || child->parentWidget() != parent)
        return;
    Entry &entry = *it;
    const QSizeF newSize = parent->size();
    // A widget moved by other code is taken from where it stands now, measured against the parent
    // size of its last layout.
    if (!standsAtRecordedFrame(child, entry))
        entry.frame = Frames::fromQt(QRectF(child->geometry()), entry.parentSize.height());
    if (newSize == entry.parentSize && standsAtRecordedFrame(child, entry))
        return;
    // The entry is a reference into the hash, and resize handlers run by setGeometry may insert
    // there and move it, so it is updated first.
    entry.frame = Autoresizing::resized(entry.frame, entry.parentSize, newSize, entry.mask);
    entry.parentSize = newSize;
    entry.parent = parent;
    child->setGeometry(Frames::toQt(entry.frame, newSize.height()));
}

bool ResizeRule::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_parent && event->type() == QEvent::Resize) {
        for (auto it = m_children.begin(); it != m_children.end();) {
            if (!it.value()) {
                it = m_children.erase(it);
                continue;
            }
            relayout(it.value(), m_parent);
            ++it;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace

namespace Autoresizing {

QRectF resized(const QRectF &frame, const QSizeF &oldParent, const QSizeF &newParent, Mask mask)
{
    const Axis horizontal = shared({frame.x(), frame.width(), oldParent.width() - frame.right()},
                                   newParent.width() - oldParent.width(), mask.testFlag(FlexibleLeftMargin),
                                   mask.testFlag(FlexibleWidth), mask.testFlag(FlexibleRightMargin));
    // QRectF::bottom() is the upper edge here. In a parent of height 100, y 10 and height 30 leave
    // a top margin of 60; at height 130 with only FlexibleBottomMargin, y becomes 40 and the 60
    // stays.
    const Axis vertical = shared({frame.y(), frame.height(), oldParent.height() - frame.bottom()},
                                 newParent.height() - oldParent.height(), mask.testFlag(FlexibleBottomMargin),
                                 mask.testFlag(FlexibleHeight), mask.testFlag(FlexibleTopMargin));
    return QRectF(horizontal.low, vertical.low, horizontal.length, vertical.length);
}

void recordFrame(QWidget *widget, const QRectF &frame, const QSizeF &parentSize)
{
    Entry &entry = entryFor(widget);
    entry.frame = frame;
    entry.parentSize = parentSize;
    entry.parent = widget->parentWidget();
    if (QWidget *parent = widget->parentWidget())
        ResizeRule::of(parent, true)->add(widget);
}

bool recordedFrame(const QWidget *widget, QRectF *frame)
{
    const auto it = entries().constFind(widget);
    if (it == entries().cend() || !standsAtRecordedFrame(widget, *it))
        return false;
    *frame = it->frame;
    return true;
}

void setMask(QWidget *widget, Mask mask)
{
    if (!widget)
        return;
    QRectF current;
    const bool placed = recordedFrame(widget, &current);
    // Recording the current frame enters the widget in its parent's rule; a mask alone would not
    // make it follow resizes.
    if (!placed)
        Frames::setFrame(widget, Frames::frame(widget));
    entryFor(widget).mask = mask;
}

Mask mask(const QWidget *widget)
{
    const auto it = entries().constFind(widget);
    return it == entries().cend() ? Mask() : it->mask;
}

} // namespace Autoresizing
