// The two palettes the colour tests read with: Qt's own light one (as the
// Fusion style and a desktop without a theme give it) and a dark one like
// qt6ct's "darker", whose tooltips stay pale yellow with black text.
#ifndef PARVOLIN_TESTS_PALETTES_H
#define PARVOLIN_TESTS_PALETTES_H

#include <QColor>
#include <QPalette>

inline QPalette PaletteOf(const QColor& window, const QColor& windowText, const QColor& base, const QColor& alternateBase,
                          const QColor& text, const QColor& toolTipBase, const QColor& toolTipText,
                          const QColor& button, const QColor& highlight, const QColor& highlightedText)
{
    QPalette p;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Window, window);
        p.setColor(g, QPalette::WindowText, windowText);
        p.setColor(g, QPalette::Base, base);
        p.setColor(g, QPalette::AlternateBase, alternateBase);
        p.setColor(g, QPalette::Text, text);
        p.setColor(g, QPalette::ToolTipBase, toolTipBase);
        p.setColor(g, QPalette::ToolTipText, toolTipText);
        p.setColor(g, QPalette::Button, button);
        p.setColor(g, QPalette::ButtonText, windowText);
        p.setColor(g, QPalette::Highlight, highlight);
        p.setColor(g, QPalette::HighlightedText, highlightedText);
    }
    return p;
}

inline QPalette LightPalette()
{
    return PaletteOf(QColor(0xEF, 0xEF, 0xEF), Qt::black, Qt::white, QColor(0xF7, 0xF7, 0xF7), Qt::black,
                     QColor(0xFF, 0xFF, 0xDC), Qt::black, QColor(0xEF, 0xEF, 0xEF), QColor(0x30, 0x8C, 0xC6),
                     Qt::white);
}

inline QPalette DarkerPalette()
{
    return PaletteOf(QColor(0x2D, 0x2D, 0x2D), Qt::white, QColor(0x24, 0x24, 0x24), QColor(0x34, 0x34, 0x34),
                     Qt::white, QColor(0xFF, 0xFF, 0xDC), Qt::black, QColor(0x3A, 0x3A, 0x3A),
                     QColor(0x12, 0x60, 0x8A), Qt::white);
}

#endif
