// The coding-cookie matcher against the regular expression it stands for.

#include <codingcookie.h>

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>

namespace {

// The pattern the matcher implements, for comparison on short texts.
std::optional<std::string> byRegex(std::string const& text)
{
    // The first group takes a "#!" line only together with its newline, so a lone "#!python
    // coding: ascii" is itself searched for a name. The final ".*" cannot cross a newline and the
    // whole text must match, so "# coding: latin-1\n" gives nothing, while a "\r" counts as part
    // of the line.
    static std::regex const pattern("^(#![^\\n]*\\n)?[\\r\\n]*(#[^\\n]*?coding[:=][ \\t]*([-_.a-zA-Z0-9]+)[^\\n]*).*",
                                    std::regex::ECMAScript);
    std::smatch m;
    if (!std::regex_match(text, m, pattern))
        return std::nullopt;
    // Group 3 is the bare name; group 2 is the whole comment line around it.
    return m[3].str();
}

std::optional<std::string> byMatcher(std::string const& text)
{
    auto const found = ruvpy::declaredCoding(text);
    return found ? std::optional<std::string>(std::string(*found)) : std::nullopt;
}

} // namespace

TEST(CodingCookie, AgreesWithTheRegularExpression)
{
    struct Case {
        std::string text;
        std::optional<std::string> coding;
    };
    std::vector<Case> const cases = {
        {"# -*- coding: latin-1 -*-", "latin-1"},
        {"#!/usr/bin/env python\n# -*- coding: latin-1 -*-", "latin-1"},
        {"#!/usr/bin/env python\n\r\n\n# vim: set fileencoding=utf-8 :", "utf-8"},
        {"#coding=cp1252", "cp1252"},
        {"# coding:\t \tshift_jis extra words", "shift_jis"},
        {"# coding: latin-1\r", "latin-1"},
        {"# coding: latin-1\rprint(1)", "latin-1"},
        {"# coding: latin-1\n", std::nullopt},
        {"# coding: latin-1\nprint(1)", std::nullopt},
        {"print(1)\n# coding: latin-1", std::nullopt},
        {"# no cookie here", std::nullopt},
        {"# coding latin-1", std::nullopt},
        {"# coding: !latin-1", std::nullopt},
        {"# coding: !x coding=utf-8", "utf-8"},
        {"# encoding: utf-8", "utf-8"},
        {"#!python coding: ascii", "ascii"},
        {"#!/bin/sh\n#!again coding=ascii", "ascii"},
        {"#!/bin/sh", std::nullopt},
        {"\n\n# coding: koi8-r", "koi8-r"},
        {" # coding: latin-1", std::nullopt},
        {"#codingcoding: a.b_c-d", "a.b_c-d"},
        {"", std::nullopt},
        {"#", std::nullopt},
    };
    for (Case const& c : cases) {
        // Holding the regular expression to the expected value as well tells a wrong row of the
        // table from a wrong matcher.
        EXPECT_EQ(byRegex(c.text), c.coding) << "the table itself: " << c.text;
        EXPECT_EQ(byMatcher(c.text), c.coding) << c.text;
    }
}

TEST(CodingCookie, AMegabyteLineIsNoProblem)
{
    // Only the matcher runs on these lengths, since a backtracking std::regex can recurse for each
    // character and exhaust the stack.
    std::string const longComment = "# coding: latin-1 " + std::string(1 << 20, 'x');
    EXPECT_EQ(byMatcher(longComment), "latin-1");
    std::string const noCookie = "#" + std::string(1 << 20, 'c');
    EXPECT_EQ(byMatcher(noCookie), std::nullopt);
    std::string const manyCandidates = "#" + std::string(1 << 20, 'x') + "coding: utf-8";
    std::string repeated = "#";
    // Gives 65,536 candidates in 524,288 characters, each failing at the "!" where a name
    // character is needed. A search that rescanned the rest of the line after each failure would
    // take quadratic time.
    for (int i = 0; i < (1 << 16); ++i)
        repeated += "coding:!";
    EXPECT_EQ(byMatcher(manyCandidates), "utf-8");
    EXPECT_EQ(byMatcher(repeated), std::nullopt);
}
