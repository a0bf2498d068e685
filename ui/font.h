// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The windows' font, apart from the windows: it needs Qt GUI only, so that the
// list checker measures texts in it without the widgets.

#include <QFont>
#include <QStringList>

// The families the windows ask for, best first: every caption fits its control in
// Liberation Sans; Arimo and Arial share its metrics. Without them, the system's
// sans serif.
QStringList WindowFontFamilies();
// The windows' font, Height pixels high: the first of those families that is
// installed, or else all of them, for the system to choose.
QFont WindowFont(int Height);
