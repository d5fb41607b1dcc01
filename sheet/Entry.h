// What an edit or a cell gave the program once it was read at the edge: a
// value, or, when the text was no usable value, why not, in a sentence
// ready to be shown. Below the edges values travel like this, never as the
// texts they were typed as.
#ifndef PARVOLIN_SHEET_ENTRY_H
#define PARVOLIN_SHEET_ENTRY_H

#include "sheet/NumberText.h"

#include <QString>

#include <optional>

template <class T>
struct Entry {
    std::optional<T> value;
    QString problem;  // empty when there is a value
    // The text it was read from, trimmed, as the edit held it; empty for a
    // value that was never typed (a default).
    QString typed;

    static Entry of(T v) { return Entry{std::move(v), QString(), QString()}; }
    static Entry refused(QString why) { return Entry{std::nullopt, std::move(why), QString()}; }
    bool operator==(const Entry& o) const { return value == o.value && problem == o.problem && typed == o.typed; }
    bool operator!=(const Entry& o) const { return !(*this == o); }
};

// Reads a positive number typed in the locale's notation (a dish's
// diameter, a frequency), or says why not: "O diâmetro da antena “x” não é
// um número.", "... deve ser maior que zero."; what names the value.
// The typed text kept with the value or the refusal.
Entry<double> PositiveEntry(const QString& text, const QString& what,
                            const NumberLocale& locale = CurrentNumberLocale());

// A typed text for a sentence: at most kShownTypedChars characters, the
// rest elided ("…"), so that a pasted screenful stays one line.
constexpr int kShownTypedChars = 24;
QString ShownTyped(const QString& text);

// A number's figure at the precision it was typed, in the locale's
// notation: as many decimals as the text had, at most kMaxTypedDecimals
// ("0,6" stays "0,6", "1,200" "1,200"); two for a value not typed or typed
// with an exponent. Empty without a value.
constexpr int kMaxTypedDecimals = 3;
QString FigureAsTyped(const Entry<double>& entry, const NumberLocale& locale = CurrentNumberLocale());

#endif
