#include "engine/services/BrowserAnalytics.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include "engine/core/Log.h"
#include "engine/services/AnalyticsEventLine.h"

namespace Engine {
namespace {

// The queue is one text of JSON lines under one key, so a post takes a prefix of it and a
// delivered post cuts exactly that prefix, whatever was queued meanwhile.
EM_JS(void, QueueInPage, (const char* lines), {
    try {
        var key = 'paperroute:analytics';
        localStorage.setItem(key, (localStorage.getItem(key) || '') + UTF8ToString(lines));
    } catch (e) {
    }
});

EM_JS(void, PostQueue, (const char* endpoint), {
    if (Module.analyticsPosting) return;
    var key = 'paperroute:analytics';
    var body;
    try {
        body = localStorage.getItem(key);
    } catch (e) {
        return;
    }
    if (!body) return;
    Module.analyticsPosting = true;
    fetch(UTF8ToString(endpoint), {method: 'POST', body: body, keepalive: true, headers: {'Content-Type': 'application/x-ndjson'}})
        .then(function(answer) {
            if (!answer.ok) return;
            var now = localStorage.getItem(key) || '';
            localStorage.setItem(key, now.substring(body.length));
        })
        .catch(function() {})
        .finally(function() { Module.analyticsPosting = false; });
});

}  // namespace

BrowserAnalytics::BrowserAnalytics(std::string endpoint) : endpoint_(std::move(endpoint)) {}

BrowserAnalytics::~BrowserAnalytics() {
    if (!pending_.empty()) Send();
}

void BrowserAnalytics::ReportEvent(std::string_view name, const AnalyticsParameters& parameters) {
    pending_.push_back(AnalyticsEventLine(name, parameters));
    Log::Info("analytics " + pending_.back());
}

void BrowserAnalytics::Send() {
    if (endpoint_.empty()) {
        pending_.clear();
        return;
    }
    std::string lines;
    for (const std::string& line : pending_) lines.append(line).append("\n");
    pending_.clear();
    if (!lines.empty()) QueueInPage(lines.c_str());
    PostQueue(endpoint_.c_str());
}

}  // namespace Engine

#endif
