// The numeric edit of the three site fields: a line edit holding one real,
// shown and read with NumEditText and NumEditValue (sheet/NumberText.h).
#ifndef PARVOLIN_NUMEDIT_H
#define PARVOLIN_NUMEDIT_H

#include "sheet/CoordinateText.h"
#include "sheet/NumberText.h"

#include <QLineEdit>

#include <optional>

class QAction;
class QMenu;

class NumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumEdit(QWidget* parent = nullptr);

    // Reads the text now (see NumEditValue); throws ConversionError.
    long double value() const;
    void setValue(long double value);

    // Makes the edit one of a site's coordinates: a paste, by key or by the
    // context menu, is read as coordinates (ReadPastedCoordinates). A pair
    // is told through coordinatePairPasted, one coordinate of this axis
    // becomes the edit's value, a number in the making is pasted as it is,
    // and anything else is refused with the reason in the standard error
    // box, the edit left as it was.
    void setCoordinateAxis(CoordinateAxis axis) { m_axis = axis; }

    // The context menu the edit shows: the standard one, its "Paste" going
    // the way of the paste key.
    QMenu* makeContextMenu();

signals:
    // A key was refused with a beep (a character that is no part of a
    // number, or Enter).
    void keyRefused();
    // A coordinate pair was pasted (see setCoordinateAxis).
    void coordinatePairPasted(long double lat, long double lon);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void refuse();
    void pasteClipboard();
    std::optional<CoordinateAxis> m_axis;
};

// The "Paste" action of a line edit's standard context menu, or nullptr.
QAction* PasteActionOf(const QMenu& menu);

#endif
