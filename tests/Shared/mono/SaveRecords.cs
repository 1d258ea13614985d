// The app's five save records as the phone app declares them: built into a library named
// Assembly-CSharp, so the standard formatter names it as it names the app's own classes.
using System;
using System.Collections.Generic;

[Serializable]
public class PlayerData {
  public int[] funtarget_previous;
  public int funtargetwinning;
}

[Serializable]
public class TriplefunData {
  public int winamount;
  public int[] singlebetdata;
  public int[] doublebetdata;
  public List<int> triplebetdata;
  public List<int> triplevaldata;
  public string deviceid;
}

[Serializable]
public class RouletteData {
  public int winvalue;
  public List<int> Straightstore;
  public List<int> Straightvaluestore;
  public List<string> Splitstore;
  public List<int> Splitvaluestore;
  public List<string> Streetstore;
  public List<int> Streetvaluestore;
  public List<string> Cornerstore;
  public List<int> Cornervaluestore;
  public List<string> Linestore;
  public List<int> LineValuestore;
  public int dozen01betstore, dozen02betstore, dozen03betstore;
  public int onetoeighteenstore, nineteentothirtysixstore;
  public int column01store, column02store, column03store;
  public int redstore, blackstore, evenstore, oddstore;
  public int totalstore;
  public string iddetails;
  public int addedinfile;
  public int roundstore;
}

[Serializable]
public class Andarbets {
  public string devicedetails;
  public int winamount;
  public int A_binary, twob_binary, threeb_binary, fourb_binary, fiveb_binary, sixb_binary;
  public int sevenb_binary, eightb_binary, nineb_binary, tenb_binary, jb_binary, qb_binary;
  public int kb_binary, heartb_binary, diamondb_binary, spadeb_binary, cloverb_binary;
  public int redb_binary, blackb_binary, atosix_binary, seven_binary, eighttok_binary;
  public int andar_binary, bahar_binary;
}

[Serializable]
public class sevenup {
  public int winvalue;
}
