#pragma once
// A one-line label of plain text that cuts its text with "…" at its width,
// again whenever that width changes; when cut, the whole text is its tool
// tip, and it is always its accessible name. For texts from outside (peer
// names, the agent's words) in a place of fixed or flexible width.

#include <QLabel>

class FittedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit FittedLabel(QWidget *parent = nullptr);
    // Drawn in `font` and `colour` (TextField::style).
    FittedLabel(const QFont &font, const QColor &colour, QWidget *parent);

    void setFullText(const QString &text);
    QString fullText() const { return m_fullText; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_fullText;
};
