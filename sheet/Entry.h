// What an edit or a cell gave the program once it was read at the edge: a
// value, or, when the text was no usable value, why not, in a sentence
// ready to be shown. Below the edges values travel like this, never as the
// texts they were typed as: a sentence that quotes the text is made here,
// at the edge.
#ifndef PARVOLIN_SHEET_ENTRY_H
#define PARVOLIN_SHEET_ENTRY_H

#include "sheet/NumberText.h"

#include <QString>

#include <optional>

template <class T>
struct Entry {
    std::optional<T> value;
    QString problem;  // empty when there is a value
    // The decimals the figure was typed with, so that it is shown as the
    // user wrote it; -1 for a value not typed (a default) or typed with an
    // exponent.
    int decimals = -1;

    static Entry of(T v) { return Entry{std::move(v), QString(), -1}; }
    static Entry refused(QString why) { return Entry{std::nullopt, std::move(why), -1}; }
    bool operator==(const Entry& o) const
    {
        return value == o.value && problem == o.problem && decimals == o.decimals;
    }
    bool operator!=(const Entry& o) const { return !(*this == o); }
};

// Reads a positive number typed in the locale's notation (a dish's
// diameter, a frequency), or says why not: "O diâmetro da antena “x” não é
// um número.", "... deve ser maior que zero."; what names the value.
// The decimals it was typed with are kept with the value.
Entry<double> PositiveEntry(const QString& text, const QString& what,
                            const NumberLocale& locale = CurrentNumberLocale());

// Where a typed figure must lie, both ends included, and its unit for the
// sentence that refuses it.
struct EntryRange {
    double low, high;
    const char* unit;
};
// A positive number within range, or why not: PositiveEntry's sentences, or
// "A frequência 1e300 GHz está fora da faixa de 1 a 100 GHz." with the
// figure as it was typed (ShownTyped).
Entry<double> FigureEntry(const QString& text, const QString& what, const EntryRange& range,
                          const NumberLocale& locale = CurrentNumberLocale());
// The sentence for a value outside range, the figure given as text.
QString OutOfRangeMessage(const QString& what, const QString& figure, const EntryRange& range,
                          const NumberLocale& locale = CurrentNumberLocale());

// A typed text for a sentence: at most kShownTypedChars characters, the
// rest elided ("…"), so that a pasted screenful stays one line.
constexpr int kShownTypedChars = 24;
QString ShownTyped(const QString& text);

// A number's figure at the precision it was typed, in the locale's
// notation: as many decimals as the text had, at most kMaxTypedDecimals
// ("0,6" stays "0,6", "1,200" "1,200"); two for a value not typed or typed
// with an exponent (decimals -1). Empty without a value.
constexpr int kMaxTypedDecimals = 3;
QString FigureAsTyped(const Entry<double>& entry, const NumberLocale& locale = CurrentNumberLocale());

#endif
