// A failed check stops its test with what was seen.
'use strict';
function check(holds, message) {
  if (!holds) throw new Error(message);
}
module.exports = { check };
