// What every page made by plogx carries besides its figures: the head with
// its style sheet (light and dark schemes, a phone's width), and the script
// that picks the period shown, draws the calendars of days from the plays per
// day the page holds, and counts a range of days chosen on the page. Nothing
// is fetched: the page works from disk and offline.
#ifndef PLOG_EXPORT_PAGE_ASSETS_H_
#define PLOG_EXPORT_PAGE_ASSETS_H_

#include <string_view>

// From <!DOCTYPE html> to the opening of <body>.
extern const std::string_view kPageHead;
// A <script> element, placed after the data it reads.
extern const std::string_view kPageScript;

#endif  // PLOG_EXPORT_PAGE_ASSETS_H_
