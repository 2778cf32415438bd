#pragma once
// One linked GL program built from a shared GLSL body; uniform locations are looked up once
// by name.
#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/gl_flavor.h"
#include "platform/services/result.h"

namespace gridlot {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; the error names the program and quotes the driver's log.
  Status Build(const std::string& name, GlFlavor flavor, const char* vertex_body, const char* fragment_body);

  void Use() const { glUseProgram(program_); }
  GLuint id() const { return program_; }
  // -1 when the program has no such active uniform (then setting it does nothing).
  GLint Uniform(const char* name);

 private:
  GLuint program_ = 0;
  // Looked up by the caller's literal without making a string of it (the frame must not allocate).
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> uniforms_;
};

}  // namespace gridlot
