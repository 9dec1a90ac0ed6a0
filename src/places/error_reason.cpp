/*
 * Turns an errno value into a short phrase without a capital or full stop, so that a caller can
 * set it inside its own sentence; codes that call for the same words share one.
 */
#include "places/error_reason.h"

#include <cerrno>

namespace lesson::places {

std::string ErrorReason(int errnoValue) {
  switch (errnoValue) {
    case EACCES:
    case EPERM:
      return "няма разрешение за това";
    case EROFS:
      return "дискът е достъпен само за четене";  // the one wording, wherever the disk comes up
    case ENOSPC:
    case EDQUOT:
      return "дискът е пълен";
    // mkdir gives EEXIST when the name itself is taken, ENOTDIR when an earlier part of the path
    // is a file.
    case EEXIST:
    case ENOTDIR:
      return "със същото име има файл, който не е папка";
    case ELOOP:
      return "по пътя има връзка, която не води до папка";
    case EIO:
      return "входно-изходна грешка на диска или на връзката със сървъра";
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ESTALE:
      return "сървърът не отговаря";
    default:
      return "системна грешка " + std::to_string(errnoValue);
  }
}

}  // namespace lesson::places
