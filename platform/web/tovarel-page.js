// Plays the movie of a made page with the Flash emulator in the page's "player" folder, in place of
// the page's object element. A browser lets a page opened from disk load scripts but read no file,
// so the movie and the emulator's wasm come as scripts: "<movie>.js" beside the movie says
// TovarelPage.movie(name, base64) (null: the movie loads files at run time, which only a web
// server can give), "player/<file>.wasm.js" says TovarelPage.wasm(file, base64).
// The page's state is on its root element: data-tovarel-movie = loading | started | note | failed.
(function () {
  "use strict";
  if (window.TovarelPage) return;
  const wasm = {}, movies = {}, loads = {};
  const here = document.currentScript ? new URL(".", document.currentScript.src).href : "";
  const fromDisk = location.protocol === "file:";

  window.TovarelPage = {
    wasm: (name, text) => { wasm[name] = text; },
    movie: (name, text) => { movies[name] = text; },
  };
  window.RufflePlayer = window.RufflePlayer || {};
  window.RufflePlayer.config = Object.assign({ autoplay: "on", splashScreen: false }, window.RufflePlayer.config,
                                             { polyfills: false });

  function loadScript(src) {
    if (!loads[src]) {
      loads[src] = new Promise((resolve, reject) => {
        const s = document.createElement("script");
        s.src = src;
        s.onload = resolve;
        s.onerror = () => reject(new Error("cannot load " + src));
        document.head.appendChild(s);
      });
    }
    return loads[src];
  }

  const fileName = (url) => decodeURIComponent(url.pathname.slice(url.pathname.lastIndexOf("/") + 1));

  function bytesOf(text) {
    const raw = atob(text), bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  // The emulator fetches its wasm beside its script; it comes from the script copy, which a page
  // opened from disk can load as well.
  const realFetch = window.fetch.bind(window);
  window.fetch = function (input, init) {
    const address = input instanceof Request ? input.url : String(input);
    let url = null;
    try { url = new URL(address, document.baseURI); } catch (e) { /* not ours */ }
    if (!url || !here || !/\.wasm$/i.test(url.pathname) || new URL(".", url).href !== here)
      return realFetch(input, init);
    const name = fileName(url);
    return loadScript(url.href + ".js").then(() => {
      if (!wasm[name]) throw new Error("no " + name + ".js");
      return new Response(bytesOf(wasm[name]), { headers: { "Content-Type": "application/wasm" } });
    });
  };

  const setState = (state) => document.documentElement.setAttribute("data-tovarel-movie", state);
  const textOf = (id, fallback) => {
    const e = document.getElementById(id);
    return e && e.textContent.trim() ? e.textContent.trim() : fallback;
  };

  // The movie's element and address: the object element's "movie" parameter or the embed's source.
  function findMovie() {
    for (const e of document.querySelectorAll("object, embed")) {
      if (e.tagName === "EMBED" && e.parentElement && e.parentElement.closest("object")) continue;
      let src = e.tagName === "EMBED" ? e.getAttribute("src") : null;
      if (!src) {
        const param = e.querySelector('param[name="movie" i]');
        const inner = e.querySelector("embed");
        src = (param && param.getAttribute("value")) || (inner && inner.getAttribute("src"));
      }
      if (src) return { element: e, url: new URL(src, document.baseURI) };
    }
    return null;
  }

  const px = (v) => (/^\d+$/.test(v || "") ? v + "px" : v || "");

  function start() {
    const found = findMovie();
    if (!found) return;
    const { element, url } = found;
    // "sameDomain" (the page's own) lets the movie call the page: the movie lies beside it.
    const access = (element.getAttribute("allowScriptAccess") ||
                    (element.querySelector('param[name="allowScriptAccess" i]') || { value: "" }).value ||
                    "sameDomain").toLowerCase();
    const scriptAccess = access === "always" || access === "samedomain";
    const box = document.createElement("div");
    box.className = "tovarel-movie";
    box.style.cssText = "position:relative;display:inline-block;vertical-align:middle";
    box.style.width = px(element.getAttribute("width"));
    box.style.height = px(element.getAttribute("height"));
    const status = document.createElement("div");
    status.className = "tovarel-status";
    // A text longer than a small movie's box scrolls; the margin centres it only where it fits.
    status.style.cssText = "position:absolute;inset:0;display:flex;overflow:auto;padding:1em;box-sizing:border-box;" +
      "font:14px/1.5 sans-serif;color:#555;text-align:center;white-space:pre-line";
    const say = (text) => {
      const line = document.createElement("div");
      line.style.margin = "auto";
      line.textContent = text;
      status.replaceChildren(line);
    };
    say(textOf("tovarel-loading", "Loading the movie\u2026"));
    box.appendChild(status);
    element.style.display = "none";
    element.parentNode.insertBefore(box, element);
    setState("loading");

    const note = () => {
      say(textOf("tovarel-note", "Open this page from a web server to see its movie."));
      status.style.color = "#333";
      setState("note");
    };
    const failed = (e) => {
      console.error(e);
      say(textOf("tovarel-failed", "The movie could not be played."));
      setState("failed");
    };
    const play = (options) => {
      if (!window.RufflePlayer.newest) return failed(new Error("the emulator is missing"));
      const player = window.RufflePlayer.newest().createPlayer();
      player.style.cssText = "width:100%;height:100%;display:block";
      box.insertBefore(player, status);
      player.addEventListener("loadeddata", () => requestAnimationFrame(() => requestAnimationFrame(() => {
        status.remove();
        setState("started");
      })));
      Promise.resolve(player.ruffle().load(Object.assign({ allowScriptAccess: scriptAccess }, options))).catch(failed);
    };

    if (fromDisk) {
      const name = fileName(url);
      loadScript(url.href + ".js").then(() => {
        if (typeof movies[name] !== "string") return note();
        play({ data: bytesOf(movies[name]), swfFileName: name, base: new URL(".", url).href });
      }, note);
    } else {
      play({ url: url.href });
    }
  }

  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", start);
  else start();
})();
