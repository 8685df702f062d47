// The tests' ear on the page, loaded before the page's own scripts (the
// tests' server puts it first in index.html): every error the page throws or
// prints, and every breach of its content security policy.
"use strict";
window.orbivaneProbe = { problems: [] };
(function () {
  function note(what) {
    window.orbivaneProbe.problems.push(String(what));
  }
  document.addEventListener("securitypolicyviolation", function (e) {
    note("policy " + e.violatedDirective + " blocked " + (e.blockedURI || "inline code"));
  });
  window.addEventListener("error", function (e) {
    note("error: " + e.message);
  });
  window.addEventListener("unhandledrejection", function (e) {
    note("rejection: " + e.reason);
  });
  ["error", "warn"].forEach(function (level) {
    var original = console[level];
    console[level] = function () {
      note("console." + level + ": " + Array.prototype.join.call(arguments, " "));
      return original.apply(console, arguments);
    };
  });
})();
