#pragma once
// The details of one device: a heading and a three-row table of label and
// value (the device's name, its IP address and its connection type as an
// image); with the hidden debug switch on, the record's description text in
// place of the table. Every model change takes the data manager's current
// record of the device at once, or closes the screen when the device has
// left the model. The top-bar title (the device's name) is pushed once,
// when the screen loads.

#include "model/NetworkRecords.h"
#include "widgets/FittedLabel.h"
#include "screens/BaseContentViewController.h"
#include "screens/models/PeerDetailRows.h"

#include <QLabel>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>

#include <array>
#include <memory>


class PeerDetailController : public BaseContentViewController
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 30;

    explicit PeerDetailController(const SceneRegistry &scenes, QWidget *parent = nullptr);
    ~PeerDetailController() override;

    std::shared_ptr<Peer> peer() const { return m_peer; }
    void setPeer(const std::shared_ptr<Peer> &peer) { m_peer = peer; }
    const std::array<QString, 3> &labels() const { return m_labels; }
    QLabel *detailsHeading() const { return m_detailsHeading; }
    QWidget *infoTable() const { return m_infoTable; }
    QPlainTextEdit *debugField() const { return m_debugField; }

    // The table's cells, row by row: the label, then the value (a text
    // label, or the image label of the connection-type row).
    QLabel *labelCell(int row) const;
    QLabel *valueCell(int row) const;

    void viewDidLoad() override;
    void viewWillAppear() override;
    void gotModelChanged();

private:
    void showRecord();
    void reloadTable();
    QLabel *makeCell(const QFont &font);

    std::shared_ptr<Peer> m_peer;
    std::array<QString, 3> m_labels;
    QPointer<QLabel> m_detailsHeading;
    QPointer<QWidget> m_infoTable;
    QPointer<QPlainTextEdit> m_debugField;
    QList<QLabel *> m_labelCells;
    QList<FittedLabel *> m_valueCells;
};
