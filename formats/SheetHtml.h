// The satellite sheet as an HTML table: no document wrapper, one element
// a line, CR LF line ends, Windows-1252 bytes. Cell text is written as HTML
// text (&, < and > as entities; a character Windows-1252 cannot hold as a
// numeric character reference), so that any name survives a browser.
#ifndef PARVOLIN_SHEETHTML_H
#define PARVOLIN_SHEETHTML_H

#include "formats/SheetHtmlTable.h"
#include "sheet/Sheet.h"

#include <QByteArray>
#include <QColor>
#include <QString>

#include <functional>

class QPalette;

// The colours written into the file, those the sheets show on the screen.
struct HtmlColours {
    QColor header;      // header row background: the button face
    QColor headerText;  // header row text
    QColor band1;       // first data row, third, ...: tooltip background
    QColor band2;       // second data row, fourth, ...: window background
    QColor text;        // data row text: window text

    // The roles of a palette that stand for the system colours of the
    // sheets, as Qt's Windows platform theme fills them:
    //   header     QPalette::Button       (COLOR_BTNFACE)
    //   headerText QPalette::ButtonText   (COLOR_BTNTEXT, the text on the face)
    //   band1      QPalette::ToolTipBase  (COLOR_INFOBK)
    //   band2      QPalette::Base         (COLOR_WINDOW; Qt's Window role is
    //                                      the dialog face, not this)
    //   text       QPalette::Text         (COLOR_WINDOWTEXT, drawn on Base)
    // Active colour group.
    static HtmlColours fromPalette(const QPalette& palette);

    // What fromPalette gives for the window under Qt's own light palette,
    // the one a platform theme without a palette of its own leaves (the
    // offscreen and minimal platforms, X11 without a desktop theme), for
    // writing pages where there is no application palette at all.
    static HtmlColours qtDefault();
};

// The colours as the file writes them, "#RRGGBB" with upper-case digits.
// The writer takes these, so that the command line, which writes only
// qtDefault()'s, needs no Qt Gui code: a page from HtmlColours converts
// (formats/SheetHtmlColours.cpp, with fromPalette, the window's part).
struct HtmlColourTexts {
    QByteArray header, headerText, band1, band2, text;

    HtmlColourTexts(const HtmlColours& colours);  // implicit: every page with colours takes them
    // HtmlColours::qtDefault()'s texts, with Qt Core alone.
    static HtmlColourTexts qtDefault();

private:
    HtmlColourTexts() = default;
};

// "#RRGGBB" of 8-bit components, upper-case digits.
QByteArray HtmlColourText(int red, int green, int blue);

// The look of the table's cells for the rule and the colours, for
// SheetToHtml and SheetHtmlPattern (formats/SheetHtmlTable.h).
SheetHtmlLook HtmlLook(const std::function<bool(int row, int col)>& rightAligned, const HtmlColourTexts& colours);

// The whole sheet, header row included, each row as far as
// WrittenColumns (formats/TableFile.h) says. rightAligned(row, col) is the
// sheet's alignment rule; a data cell carries align="right" only when it is
// not empty, a header cell whenever its column is right-aligned.
QByteArray SheetToHtml(const Sheet& sheet, const std::function<bool(int row, int col)>& rightAligned,
                       const HtmlColourTexts& colours);

// The file "Gravar" writes: a line declaring the character set of its bytes
// (<meta charset="windows-1252">), then SheetToHtml's table, its cells
// unchanged, with caption (what the numbers are for: the place, the date
// and the clock; a line break in it starts a new line) as its first element
// when it is not empty.
QByteArray SheetToHtmlPage(const Sheet& sheet, const std::function<bool(int row, int col)>& rightAligned,
                           const HtmlColourTexts& colours, const QString& caption);

// Writes SheetToHtmlPage to path, replacing the file without a question. The
// file is written to the side and put in place only when complete, so a
// failure leaves an existing file of that name untouched. Throws
// std::runtime_error "Cannot Create file <path>" when the file cannot be
// created, and FileWriteError (formats/SaveFile.h) with the path and the
// reason when writing fails.
void SaveSheetAsHtml(const Sheet& sheet, const QString& path, const std::function<bool(int, int)>& rightAligned,
                     const HtmlColourTexts& colours, const QString& caption = QString());

#endif
