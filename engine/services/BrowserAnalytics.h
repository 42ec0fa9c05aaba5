#pragma once

#include <string>
#include <vector>

#include "engine/services/AnalyticsService.h"

namespace Engine {

// The browser's analytics back end. Every event is written to the console as it is
// reported, "analytics {"event": NAME, "params": {...}, "time": ...}", the line the desktop
// appends to its file. Send adds the reported events to a queue in the page's local storage
// and, given an endpoint, posts the whole queue there as JSON lines; the queue loses what a
// post delivered (a 2xx answer) and keeps the rest, for a later Send or a later visit,
// until it is sent. Without an endpoint (the one-file playable, or no ?analytics=URL) the
// events go to the console only: nothing leaves the page and nothing piles up in it.
class BrowserAnalytics final : public AnalyticsService {
public:
    explicit BrowserAnalytics(std::string endpoint);
    ~BrowserAnalytics() override;

    void ReportEvent(std::string_view name, const AnalyticsParameters& parameters) override;
    void Send() override;

private:
    std::string endpoint_;
    std::vector<std::string> pending_;
};

}  // namespace Engine
