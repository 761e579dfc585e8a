// EngineHttp — the script names of the engine's HTTP requests
// (Engine.HttpRequest): GET a URL, run the request as a routine on any
// component, then read its outcome.
//
//   local request = Engine.HttpRequest.Get(url)
//   request.timeout = 10
//   behaviour:StartCoroutine(Engine.HttpRequest.Send(request))
//   -- once request.isDone: request.isNetworkError, isHttpError,
//   -- responseCode, error, and the body as request.text or request.data
#pragma once

namespace lua {
class Env;
}

namespace KSFramework {

void RegisterEngineHttpGlue(lua::Env& env);

}  // namespace KSFramework
