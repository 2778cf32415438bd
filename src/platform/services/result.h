#pragma once
// Value-or-error result for fallible input (files, saves, remote values); the error text names
// the file and, where there is one, the member.
#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace gridlot {

struct Failure {
  std::string message;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Failure failure) : error_(std::move(failure.message)) {}

  bool IsOk() const { return value_.has_value(); }
  explicit operator bool() const { return IsOk(); }
  const T& Value() const& {
    assert(IsOk() && "Result::Value called on a failure");
    return *value_;
  }
  T& Value() & {
    assert(IsOk() && "Result::Value called on a failure");
    return *value_;
  }
  T&& Value() && {
    assert(IsOk() && "Result::Value called on a failure");
    return std::move(*value_);
  }
  // Empty on success.
  const std::string& ErrorMessage() const { return error_; }

 private:
  std::optional<T> value_;
  std::string error_;
};

// Result of an operation that yields nothing but can fail.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Failure failure) : failed_(true), error_(std::move(failure.message)) {}
  static Status Ok() { return Status(); }

  bool IsOk() const { return !failed_; }
  explicit operator bool() const { return IsOk(); }
  const std::string& ErrorMessage() const { return error_; }

 private:
  bool failed_ = false;
  std::string error_;
};

}  // namespace gridlot
