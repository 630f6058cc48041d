#pragma once
// One transfer card of a transfer list: the direction or error icon (a
// spinner while the peer has not answered), a title line, a detail line, a
// progress bar, a cancel button and, for a received file, a reveal button.
// Its look per state comes from TransferCardLook; the card only applies it.
//
// The card is 52 high and as wide as its list. Cancel asks before it
// cancels a running transfer and clears a finished one at once; reveal
// shows the received file in the file manager and never opens it. Both go
// through the services hub the card is made with.

#include "screens/services/TransferCardLook.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class HoverButton;
class QLabel;
class QProgressBar;
class ServicesManager;
class Spinner;
class TransferDetails;

class TransferProgressViewController : public QWidget
{
    Q_OBJECT
public:
    static constexpr int cardHeight = 52;

    explicit TransferProgressViewController(ServicesManager *hub, QWidget *parent = nullptr);
    ~TransferProgressViewController() override;

    std::shared_ptr<TransferDetails> details;

    // The card's set-up; the constructor runs it.
    void viewDidLoad();
    // Shows `details`; does nothing before the view is loaded.
    void detailsChanged();
    void onCancel();
    void onReveal();

    // What the card shows, for tests and screenshots.
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *detailLabel() const { return m_detailLabel; }
    QProgressBar *progressBar() const { return m_progressBar; }
    Spinner *spinner() const { return m_spinner; }
    QLabel *iconView() const { return m_iconView; }
    QString iconName() const { return m_iconName; }
    HoverButton *cancelButton() const { return m_cancelButton; }
    HoverButton *revealButton() const { return m_revealButton; }
    int titleOffset() const { return m_titleOffset; }
    int detailOffset() const { return m_detailOffset; }
    QColor borderColour() const { return m_border; }
    QColor backgroundColour() const { return m_background; }
    QString fullTitle() const { return m_fullTitle; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void apply(const TransferCardLook &look);
    void showIcon(const QString &name);
    void placeSubviews();
    void elideTitle();

    QPointer<ServicesManager> m_hub;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_detailLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    Spinner *m_spinner = nullptr;
    QLabel *m_iconView = nullptr;
    HoverButton *m_cancelButton = nullptr;
    HoverButton *m_revealButton = nullptr;
    QString m_iconName;
    QString m_fullTitle;
    int m_titleOffset = 0;
    int m_detailOffset = -4;
    QColor m_border;
    QColor m_background;
};
