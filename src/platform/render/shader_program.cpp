/*
 * Compiles a vertex and a fragment body behind a common version header, links them into one GL
 * program and remembers uniform locations by name. Build works on local handles and swaps the
 * member program only after a successful link, so a failed rebuild leaves the earlier program and
 * its cached locations usable. Every GL call here needs the owning context to be current,
 * including the delete in the destructor.
 */
#include "platform/render/shader_program.h"

#include <algorithm>
#include <vector>

namespace gridlot {

namespace {

const char* Header(GlFlavor flavor) {
  // GLSL wants #version ahead of all other code, so the bodies carry none. ES fragment shaders
  // have no default float precision, hence the extra lines.
  return flavor == GlFlavor::Core33 ? "#version 330 core\n"
                                    : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

std::string InfoLog(GLuint object, bool is_program) {
  GLint length = 0;
  if (is_program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // A log length of 0 still gets one zero byte, so text.data() is a valid empty string.
  std::vector<char> text(size_t(std::max(length, 1)), '\0');
  if (is_program) glGetProgramInfoLog(object, length, nullptr, text.data());
  else glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

GLuint Compile(GLenum stage, GlFlavor flavor, const char* body, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  const char* parts[2] = {Header(flavor), body};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

Status ShaderProgram::Build(const std::string& name, GlFlavor flavor, const char* vertex_body, const char* fragment_body) {
  std::string error;
  const GLuint vertex = Compile(GL_VERTEX_SHADER, flavor, vertex_body, error);
  if (!vertex) return Failure{"shader '" + name + "': vertex stage: " + error};
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, flavor, fragment_body, error);
  if (!fragment) {
    glDeleteShader(vertex);
    return Failure{"shader '" + name + "': fragment stage: " + error};
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // An attached shader is only marked here and goes when the program is deleted, so the link
  // failure path need not free it.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = InfoLog(program, true);
    glDeleteProgram(program);
    return Failure{"shader '" + name + "': link: " + error};
  }
  if (program_) glDeleteProgram(program_);
  program_ = program;
  // Locations belong to the program they were queried from, and a new link may number them
  // differently.
  uniforms_.clear();
  return Status::Ok();
}

GLint ShaderProgram::Uniform(const char* name) {
  auto found = uniforms_.find(std::string_view(name));
  if (found != uniforms_.end()) return found->second;
  const GLint location = glGetUniformLocation(program_, name);
  // A -1 is stored too, so a missing uniform costs one driver query, not one per call.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace gridlot
