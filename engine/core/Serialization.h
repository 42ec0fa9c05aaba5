#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/core/Object.h"

namespace Engine {

using Json = nlohmann::json;

// Reading one content file: where we are in it (for error lines) and how references
// by id and assets by name are resolved. The content loader implements it.
class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}
    virtual ~LoadContext() = default;

    const std::string& File() const { return file_; }
    [[nodiscard]] std::string Path() const;
    [[noreturn]] void Fail(std::string_view expected) const {
        throw ContentError(file_, Path(), std::string(expected), ObjectName());
    }
    // A problem the file survives: one error line in the same "FILE: $.path: expected ..."
    // form (`problem` starts with "expected").
    void Report(std::string_view problem) const;

    // Runs one step of reading. Normally a ContentError goes on to the caller and the file
    // is not used; when collecting (`check`), the error is logged and reading goes on with
    // the next step, so one pass lists every problem of the file.
    template <class F>
    void Attempt(F&& step) {
        if (!collect_) {
            step();
            return;
        }
        try {
            step();
        } catch (const Error& error) {
            Collected(error);
        }
    }
    void SetCollecting(bool collect) { collect_ = collect; }
    bool Collecting() const { return collect_; }

    // The innermost scene object being read, by name, for error lines.
    class NameScope {
    public:
        NameScope(LoadContext& context, std::string name) : context_(context) { context_.names_.push_back(std::move(name)); }
        ~NameScope() { context_.names_.pop_back(); }
        NameScope(const NameScope&) = delete;
        NameScope& operator=(const NameScope&) = delete;

    private:
        LoadContext& context_;
    };
    [[nodiscard]] std::string ObjectName() const;

    // Scoped step into the JSON document, for error paths like "$.objects[2].components[0]".
    class Step {
    public:
        Step(LoadContext& context, std::string_view key) : context_(context) {
            context_.path_.emplace_back(std::string(key));
        }
        Step(LoadContext& context, std::size_t index) : context_(context) { context_.path_.emplace_back(index); }
        ~Step() { context_.path_.pop_back(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        LoadContext& context_;
    };

    // A reference to an object or component by id, settled once the whole file exists.
    // `assign` gets the object named by the id and returns false when it is of the wrong
    // kind; the error line then says `expected`.
    virtual void DeferReference(std::string id, std::function<bool(Object&)> assign, std::string expected) = 0;
    // A named asset (a template, a settings asset) of the given type, or null.
    [[nodiscard]] virtual Object* FindAsset(const std::type_info& type, std::string_view name) = 0;

private:
    void Collected(const Error& error) const;

    std::string file_;
    std::vector<std::variant<std::string, std::size_t>> path_;
    std::vector<std::string> names_;
    bool collect_ = false;
    friend class Step;
    friend class NameScope;
};

// Copying a subtree (instantiating a template): references to objects inside the copied
// subtree are redirected to their copies; others stay as they are.
class CopyContext {
public:
    virtual ~CopyContext() = default;
    // The copy of `source` when it lies inside the copied subtree, else `source` itself.
    virtual Object* Map(Object* source) const = 0;
};

}  // namespace Engine
