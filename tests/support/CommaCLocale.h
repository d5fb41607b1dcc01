// A fixture that puts the C library's numeric locale on a decimal comma, as
// QApplication does on a Brazilian desktop, and skips when no such locale
// is installed.
#ifndef PARVOLIN_COMMACLOCALE_H
#define PARVOLIN_COMMACLOCALE_H

#include <gtest/gtest.h>

#include <clocale>
#include <string>

class CommaCLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = std::setlocale(LC_NUMERIC, nullptr);
        for (const char* name : {"pt_BR.UTF-8", "pt_BR.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
            if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',')
                return;
        }
        std::setlocale(LC_NUMERIC, m_saved.c_str());
        GTEST_SKIP() << "no decimal-comma C locale installed";
    }
    void TearDown() override { std::setlocale(LC_NUMERIC, m_saved.c_str()); }

private:
    std::string m_saved;
};

#endif
