// What a screen reader hears: the rows that changed since the last screen, as words. The
// line-drawing, block and shade characters of boxes and shadows are left out, and so are rows
// that hold nothing else; a prompt and what is typed after it are on the row that changed.
var DRAWING_CHARACTERS = /[\u2500-\u25a0]/g;

function spokenRow(row) {
  return row.replace(DRAWING_CHARACTERS, ' ').replace(/\s+/g, ' ').trim();
}

// The words for the change from the screen `before` (rows as text, or '' for none) to `after`.
function spokenChanges(before, after) {
  var old = before.split('\n');
  return after.split('\n').filter(function (row, index) {
    return row !== old[index];
  }).map(spokenRow).filter(function (words) {
    return words.length > 0;
  }).join('\n');
}
