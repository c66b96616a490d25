// Decides how long the splash overlay stays. Runs as a classic script right behind the
// overlay, before the rest of the page is parsed.
(() => {
  const MIN_VISIBLE_MS = 1500;
  const MAX_WAIT_MS = 3000;
  const HIDDEN_KEY = 'splashHidden';
  const overlay = document.getElementById('splash-screen');
  if (!overlay) return;

  // A reload within the same run shows no splash at all.
  if (sessionStorage.getItem(HIDDEN_KEY)) {
    overlay.remove();
    return;
  }

  const start = performance.now();
  let hiding = false;
  const hide = () => {
    if (hiding) return;
    hiding = true;
    sessionStorage.setItem(HIDDEN_KEY, 'true');
    const remaining = Math.max(0, MIN_VISIBLE_MS - (performance.now() - start));
    setTimeout(() => overlay.remove(), remaining);
  };
  window.addEventListener('load', hide, { once: true });
  setTimeout(hide, MAX_WAIT_MS);
})();
