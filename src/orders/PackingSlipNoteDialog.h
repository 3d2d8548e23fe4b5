#pragma once

#include <QDialog>

class QTextEdit;

namespace vardolin {

// "Kunde info": the packing-slip note of the order, shown without waiting.
// "Gem" only closes it; the note is saved with the order.
class PackingSlipNoteDialog final : public QDialog {
    Q_OBJECT
public:
    PackingSlipNoteDialog(QString& note, QWidget* parent = nullptr);

    // The editor again from the note.
    void refresh();
    QTextEdit* editor() const { return text_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString& note_;
    QTextEdit* text_;
    bool refreshing_ = false;
};

} // namespace vardolin
