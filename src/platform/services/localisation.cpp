#include "platform/services/localisation.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/services/log.h"

namespace gridlot {

Localisation& Localisation::Instance() {
  static Localisation localisation;
  return localisation;
}

std::filesystem::path Localisation::LanguageFile(const std::filesystem::path& assets_folder, std::string_view language) {
  return assets_folder / "localisation" / (std::string(language) + ".json");
}

Status Localisation::Load(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return Failure{path.string() + ": cannot open the localisation file"};
  std::stringstream content;
  content << file.rdbuf();
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(content.str());
  } catch (const nlohmann::json::parse_error& error) {
    return Failure{path.string() + ": not valid JSON: " + error.what()};
  } catch (const nlohmann::json::exception& error) {
    // A number beyond the range of a double is reported as out of range, not as a parse error.
    return Failure{path.string() + ": " + error.what()};
  }
  if (!root.is_object()) return Failure{path.string() + ": expected an object of term to text"};
  std::map<std::string, std::string, std::less<>> texts;
  for (const auto& [term, text] : root.items()) {
    if (!text.is_string()) return Failure{path.string() + ": member \"" + term + "\": the text must be a string"};
    texts.emplace(term, text.get<std::string>());
  }
  std::lock_guard lock(mutex_);
  texts_ = std::move(texts);
  reported_missing_.clear();
  return Status::Ok();
}

std::string Localisation::Get(std::string_view term) const {
  std::lock_guard lock(mutex_);
  auto found = texts_.find(term);
  if (found != texts_.end()) return found->second;
  if (reported_missing_.emplace(term).second) Log::Warning("localisation: no text for the term \"{}\"", term);
  return std::string(term);
}

std::optional<std::string> Localisation::Find(std::string_view term) const {
  std::lock_guard lock(mutex_);
  auto found = texts_.find(term);
  if (found == texts_.end()) return std::nullopt;
  return found->second;
}

bool Localisation::Has(std::string_view term) const {
  std::lock_guard lock(mutex_);
  return texts_.find(term) != texts_.end();
}

size_t Localisation::TermCount() const {
  std::lock_guard lock(mutex_);
  return texts_.size();
}

void Localisation::Set(std::string_view term, std::string_view text) {
  std::lock_guard lock(mutex_);
  texts_.insert_or_assign(std::string(term), std::string(text));
}

void Localisation::Clear() {
  std::lock_guard lock(mutex_);
  texts_.clear();
  reported_missing_.clear();
}

}  // namespace gridlot
