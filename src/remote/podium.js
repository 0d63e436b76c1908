// Stage view and remote: one WebSocket, the program pushes every change; the page only draws it.
"use strict";
(function () {
  const $ = (id) => document.getElementById(id);
  const KLUC_TOKENU = "tobrin-relacia";
  let ws = null;
  let cakanie = 500;          // reconnect delay, doubling up to 5 s
  let sparovane = false;
  let jednorazovy = null;
  let casovac = null;         // the planned reconnect

  // The QR code's one-time token comes in the address fragment: take it and drop it from view.
  function vezmiToken() {
    const m = /(?:^#|&)t=([0-9a-f]{16,128})/.exec(location.hash);
    if (!m) return;
    jednorazovy = m[1];
    history.replaceState(null, "", location.pathname);
    if (ws && ws.readyState === WebSocket.OPEN) {
      posli({ typ: "parovat", jednorazovy: jednorazovy });
      jednorazovy = null;
    }
  }
  vezmiToken();

  function token() {
    try { return localStorage.getItem(KLUC_TOKENU); } catch (e) { return null; }
  }
  function ulozToken(t) {
    try { if (t) localStorage.setItem(KLUC_TOKENU, t); else localStorage.removeItem(KLUC_TOKENU); } catch (e) {}
  }
  function sprava(text) { $("sprava").textContent = text || ""; }
  function posli(o) {
    if (ws && ws.readyState === WebSocket.OPEN) ws.send(JSON.stringify(o));
    else sprava("Program nie je pripojený.");
  }

  function kresli(s) {
    document.body.classList.toggle("prazdne", !!s.prazdne);
    if (s.farba_pozadia) document.body.style.background = s.farba_pozadia;
    if (s.farba_textu) document.body.style.color = s.farba_textu;
    $("oznacenie").textContent = s.oznacenie || "";
    $("poradie").textContent = s.celkova > 0 && s.aktualna > 0 ? s.aktualna + "/" + s.celkova : "";
    $("strofa").textContent = s.strofa || "";
    $("dalsia").textContent = s.dalsia || "";
    $("podium").hidden = false;
  }

  function ukazOvladanie() {
    $("ovladanie").hidden = !sparovane;
    $("parovanie").hidden = sparovane || $("parovanie").dataset.treba !== "1";
    $("ukaz-parovanie").hidden = sparovane || !$("parovanie").hidden;
  }

  function pripoj() {
    const adresa = (location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/ws";
    ws = new WebSocket(adresa);
    ws.onopen = () => {
      cakanie = 500;
      $("spojenie").className = "pripojene";
      sprava("");
      if (jednorazovy) {
        posli({ typ: "parovat", jednorazovy: jednorazovy });
        jednorazovy = null;
      } else if (token()) {
        posli({ typ: "prihlasit", token: token() });
      }
    };
    ws.onmessage = (e) => {
      let s;
      try { s = JSON.parse(e.data); } catch (x) { return; }
      switch (s.typ) {
        case "stav": kresli(s); break;
        case "sparovane":
          ulozToken(s.token); sparovane = true; sprava("Zariadenie je spárované.");
          $("parovanie").dataset.treba = "0"; ukazOvladanie(); break;
        case "prihlasene": sparovane = true; $("parovanie").dataset.treba = "0"; ukazOvladanie(); break;
        case "parovanie_potrebne":
          sparovane = false; $("podium").hidden = true; $("parovanie").dataset.treba = "1"; ukazOvladanie(); break;
        case "chyba": sprava(s.sprava); break;
      }
    };
    ws.onclose = () => {
      $("spojenie").className = "odpojene";
      sparovane = false;
      ukazOvladanie();
      sprava("Spojenie s programom sa prerušilo, pripájam znova…");
      casovac = setTimeout(() => { casovac = null; pripoj(); }, cakanie);
      cakanie = Math.min(cakanie * 2, 5000);
    };
  }

  $("formular-kodu").addEventListener("submit", (e) => {
    e.preventDefault();
    const kod = $("kod").value.trim();
    if (!/^[0-9]{6}$/.test(kod)) { sprava("Kód má šesť číslic."); return; }
    posli({ typ: "parovat", kod: kod });
    $("kod").value = "";
  });
  $("formular-nacitania").addEventListener("submit", (e) => {
    e.preventDefault();
    const text = $("cislo").value.trim();
    if (!text) { sprava("Zadajte číslo piesne alebo kód."); return; }
    posli({ typ: "akcia", akcia: "nacitat", text: text });
    $("cislo").value = "";
  });
  for (const b of document.querySelectorAll("button[data-akcia]"))
    b.addEventListener("click", () => posli({ typ: "akcia", akcia: b.dataset.akcia }));
  $("ukaz-parovanie").addEventListener("click", () => {
    $("parovanie").dataset.treba = "1"; ukazOvladanie(); $("kod").focus();
  });
  // Back on the network: reconnect now instead of after the planned delay.
  // The code scanned again with the page already open.
  window.addEventListener("hashchange", vezmiToken);
  window.addEventListener("online", () => {
    if (casovac === null) return;
    clearTimeout(casovac); casovac = null; pripoj();
  });
  ukazOvladanie();
  $("ukaz-parovanie").hidden = false;
  pripoj();
})();
