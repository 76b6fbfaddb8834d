# bash completion for dtu-config and dtu-sim. The options come from the programs' own --help,
# and the parameter names of NAME=VALUE from `dtu-config set --list-names`, so they never fall
# behind the programs.

_dtu_config_options() {
  "$@" --help 2>/dev/null | grep -o -- '--[a-z][a-z0-9-]*' | sort -u
}

_dtu_config_ports() {
  local port
  for port in /dev/serial/by-id/* /dev/ttyUSB* /dev/ttyACM* /dev/ttyS* /dev/pts/[0-9]*; do
    [[ -e $port ]] && printf '%s\n' "$port"
  done
}

# The word being completed and the one before it as the command will get them (_typed and
# _typed_before): the line up to the cursor split at blanks outside quotes, quotes and
# backslashes taken away ("Server\'s\ I" is "Server's I"). COMP_WORDS would split a name at its
# blanks and quotes.
_dtu_config_typed_words() {
  local line=${COMP_LINE:0:COMP_POINT} word="" quote="" c i
  _typed_before=""
  for ((i = 0; i < ${#line}; i++)); do
    c=${line:i:1}
    if [[ $quote == "'" ]]; then
      if [[ $c == "'" ]]; then quote=""; else word+=$c; fi
    elif [[ $c == '\' ]]; then
      ((i++))
      word+=${line:i:1}
    elif [[ $quote == '"' ]]; then
      if [[ $c == '"' ]]; then quote=""; else word+=$c; fi
    elif [[ $c == "'" || $c == '"' ]]; then
      quote=$c
    elif [[ $c == ' ' || $c == $'\t' ]]; then
      [[ -n $word ]] && _typed_before=$word
      word=""
    else
      word+=$c
    fi
  done
  _typed=$word
}

# NAME= of a NAME=VALUE: the names `set` takes that start with what was typed (in any letter
# case when none does in its own), each with its "="; readline quotes their blanks and quotes.
# Nothing once the "=" is typed: values are the user's.
_dtu_config_names() {
  local program=$1 typed=$2 name
  COMPREPLY=()
  [[ $typed == *=* ]] && return
  local -a names=() folded=()
  while IFS= read -r name; do
    if [[ $name == "$typed"* ]]; then
      names+=("$name=")
    elif [[ ${name,,} == "${typed,,}"* ]]; then
      folded+=("$name=")
    fi
  done < <("$program" set --list-names 2>/dev/null)
  ((${#names[@]} == 0)) && names=("${folded[@]}")
  COMPREPLY=("${names[@]}")
  compopt -o nospace 2>/dev/null
}

_dtu_config() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=""
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  local program=${COMP_WORDS[0]}
  local sub="" i
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      read | apply | restore | diff | set | show | new | status | clock | devlog)
        sub=${COMP_WORDS[i]}
        break
        ;;
    esac
  done
  local IFS=$'\n'
  local _typed _typed_before
  _dtu_config_typed_words
  if [[ $_typed_before == --set && ${program##*/} == dtu-config ]]; then
    _dtu_config_names "$program" "$_typed"
    return
  fi
  case $prev in
    --port)
      COMPREPLY=($(compgen -W "$(_dtu_config_ports)" -- "$cur"))
      return
      ;;
    -o | --output | --screenshot | --backup-dir | --config | --record | --link | --file | --per-device)
      COMPREPLY=($(compgen -f -- "$cur"))
      return
      ;;
    --lang)
      COMPREPLY=($(compgen -W $'en\nzh' -- "$cur"))
      return
      ;;
    --time)
      COMPREPLY=($(compgen -W now -- "$cur"))
      return
      ;;
    --line)
      COMPREPLY=($(compgen -W $'8N1\n8E1\n8O1\n8N2\n7E1\n7O1' -- "$cur"))
      return
      ;;
    --baud)
      COMPREPLY=($(compgen -W $'9600\n19200\n38400\n57600\n115200' -- "$cur"))
      return
      ;;
    --model)
      if [[ ${program##*/} == dtu-sim ]]; then
        COMPREPLY=($(compgen -W "$("$program" --list-models 2>/dev/null | cut -d' ' -f1)" -- "$cur"))
        return
      fi
      if [[ $sub == new ]]; then
        COMPREPLY=($(compgen -W $'3dio\n5dio\n3dio-lora\n3dio-zigbee\ngps' -- "$cur"))
        return
      fi
      ;;
  esac
  if [[ $cur == -* ]]; then
    if [[ -n $sub ]]; then
      COMPREPLY=($(compgen -W "$(_dtu_config_options "$program" "$sub")" -- "$cur"))
    else
      COMPREPLY=($(compgen -W "$(_dtu_config_options "$program")" -- "$cur"))
    fi
    return
  fi
  if [[ -z $sub && ${program##*/} == dtu-config ]]; then
    COMPREPLY=($(compgen -W $'read\napply\nrestore\ndiff\nset\nshow\nnew\nstatus\nclock\ndevlog' -- "$cur"))
    return
  fi
  if [[ $sub == set && ${program##*/} == dtu-config ]]; then
    _dtu_config_names "$program" "$_typed"
    return
  fi
  # A configuration file, or (diff) a port:PATH side.
  COMPREPLY=($(compgen -f -- "$cur"))
}

complete -o filenames -F _dtu_config dtu-config dtu-sim
